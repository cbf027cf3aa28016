#include "platform/base/Leftovers.h"
#include "platform/base/ReplacingFile.h"
#include "tests/base/ChildRun.h"
#include "tests/reports/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A save beside `target` that is never finished; the pending file's path comes back.
std::string UnfinishedSave(const fs::path& target)
{
    auto* save = new base::ReplacingFile(target.string(), base::FileAccess::Kept); // never finished
    base::WriteAll(save->fd(), "part of an archive");
    return save->pendingPath();
}

} // namespace

// What a killed run made for a moment goes at the next start; what a run
// still going made, what a run made and then finished, and files of the
// same kind of name that no run recorded, all stay.
TEST(Leftovers, TheNextStartRemovesWhatKilledRunsLeftAndNothingElse)
{
    TempFolder root;
    const fs::path records = root.Path() / "runs";
    const fs::path target = root.Path() / "Backup.zip";
    Write(target, "the earlier archive");
    Write(root.Path() / "Backup.zip.ABCDEF", "a file of the user's");

    ChildRun going([&] {
        base::TidyAfterEarlierRuns(records.string());
        return UnfinishedSave(target);
    });
    ChildRun killed([&] {
        base::TidyAfterEarlierRuns(records.string());
        const std::string pending = UnfinishedSave(target);
        const fs::path folder = root.Path() / "quillane-restore-KILLED";
        fs::create_directory(folder);
        Write(folder / "data8FF7.tmp", "extracted");
        base::RecordLeftover(folder.string());
        // A pending file whose name someone has since put a link under.
        const std::string taken = UnfinishedSave(root.Path() / "Other.zip");
        return pending + "\n" + folder.string() + "\n" + taken;
    });
    const std::string keptPending = going.result();
    const std::string lines = killed.result();
    const std::string killedPending = lines.substr(0, lines.find('\n'));
    const std::string killedFolder = lines.substr(lines.find('\n') + 1, lines.rfind('\n') - lines.find('\n') - 1);
    const std::string taken = lines.substr(lines.rfind('\n') + 1);
    killed.Kill();
    ASSERT_TRUE(fs::exists(keptPending));
    ASSERT_TRUE(fs::exists(killedPending));
    ASSERT_TRUE(fs::exists(killedFolder));
    Write(root.Path() / "kept.txt", "kept");
    fs::remove(taken);
    fs::create_symlink(root.Path() / "kept.txt", taken);

    base::TidyAfterEarlierRuns(records.string()); // the next start
    EXPECT_FALSE(fs::exists(killedPending));
    EXPECT_FALSE(fs::exists(killedFolder));
    EXPECT_TRUE(fs::exists(keptPending)) << "a run still going keeps its files";
    EXPECT_TRUE(fs::is_symlink(taken));
    EXPECT_EQ(Read(root.Path() / "kept.txt"), "kept");
    EXPECT_EQ(Read(target), "the earlier archive");
    EXPECT_EQ(Read(root.Path() / "Backup.zip.ABCDEF"), "a file of the user's");

    // Once that run is killed too, its file goes at the start after.
    going.Kill();
    base::TidyAfterEarlierRuns(records.string());
    EXPECT_FALSE(fs::exists(keptPending));

    // A save that finished leaves nothing to remove, and its file stays.
    {
        base::ReplacingFile save(target.string(), base::FileAccess::Kept);
        ASSERT_TRUE(base::WriteAll(save.fd(), "the new archive") && save.Commit());
    }
    base::TidyAfterEarlierRuns(records.string());
    EXPECT_EQ(Read(target), "the new archive");
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(root.Path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"runs", "Backup.zip", "Backup.zip.ABCDEF", "kept.txt",
                                           fs::path(taken).filename().string()}));
}
