#include "platform/base/ReplacingFile.h"
#include "platform/base/Settings.h"
#include "tests/base/SyncProbe.h"
#include "tests/reports/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct stat StatOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

bool Save(const fs::path& target, base::FileAccess access, const std::string& text)
{
    base::ReplacingFile file(target.string(), access);
    return file.ok() && base::WriteAll(file.fd(), text) && file.Commit();
}

} // namespace

// A save is on the disk when it says it is done: the new file's name in its
// folder too, which is flushed once the rename is made.
TEST(ReplacingFile, TheFolderIsFlushedAfterTheRename)
{
    TempFolder root;
    const fs::path target = root.Path() / "Backup.zip";
    Write(target, "the earlier archive");
    syncprobe::Start();
    ASSERT_TRUE(Save(target, base::FileAccess::Kept, "the new archive"));
    const std::vector<syncprobe::FolderSync> syncs = syncprobe::Stop();
    ASSERT_FALSE(syncs.empty()) << "the folder was never flushed";
    EXPECT_EQ(fs::path(syncs.back().folder), fs::canonical(root.Path()));
    EXPECT_EQ(syncs.back().names, (std::map<std::string, ino_t>{{"Backup.zip", StatOf(target).st_ino}}));
}

// Run by root (an administrator's session), a save over a file of another
// account leaves it that account's, with its group and mode: the clinic's
// account must still open its own files.
TEST(ReplacingFile, ASaveOverAnotherAccountsFileKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may make a file of another account";
    TempFolder root;
    const fs::path target = root.Path() / "file";
    ::setenv("QUILLANE_SETTINGS", target.c_str(), 1);
    const struct {
        const char* what;
        std::function<bool()> save;
    } roads[] = {
        {"a file put in place as it was", [&] { return Save(target, base::FileAccess::Kept, "new"); }},
        {"a private file", [&] { return Save(target, base::FileAccess::Private, "new"); }},
        {"the settings", [] { return base::WriteSetting("PageSetup/paper", "B5"); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        Write(target, "[PageSetup]\npaper=A4\n");
        ASSERT_EQ(::chown(target.c_str(), 4242, 4343), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        const ino_t before = StatOf(target).st_ino;
        ASSERT_TRUE(road.save());
        const struct stat after = StatOf(target);
        EXPECT_NE(after.st_ino, before) << "not replaced";
        EXPECT_EQ(after.st_uid, 4242u);
        EXPECT_EQ(after.st_gid, 4343u);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
    }
    ::unsetenv("QUILLANE_SETTINGS");
}
