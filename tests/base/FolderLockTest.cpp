#include "platform/base/FolderLock.h"
#include "tests/base/ChildRun.h"
#include "tests/reports/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using base::FolderLock;

namespace {

// What another program finds of the folder's lock: "free" or "held".
std::string SeenByAnotherProgram(const fs::path& folder)
{
    const std::string command =
        "flock --nonblock --conflict-exit-code 9 '" + (folder / FolderLock::kFileName).string() + "' true";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status))
        return "not run";
    return WEXITSTATUS(status) == 0 ? "free" : WEXITSTATUS(status) == 9 ? "held" : "failed";
}

} // namespace

// Within the process the lock is shared, by whatever path the folder is
// named, and goes with the last holder; another process finds it held.
TEST(FolderLock, OneProcessHoldsTheFolderUntilItsLastHolderGoes)
{
    TempFolder folder;
    fs::create_directory_symlink(folder.Path(), folder.Path().string() + "-link");
    const fs::path link = folder.Path().string() + "-link";
    auto first = std::make_unique<FolderLock>(folder.Path().string());
    ASSERT_TRUE(first->held());
    auto second = std::make_unique<FolderLock>(link.string());
    EXPECT_TRUE(second->held());
    EXPECT_EQ(SeenByAnotherProgram(folder.Path()), "held");

    first.reset();
    EXPECT_EQ(SeenByAnotherProgram(folder.Path()), "held");
    second.reset();
    EXPECT_EQ(SeenByAnotherProgram(folder.Path()), "free");
    struct stat st {};
    ASSERT_EQ(::stat((folder.Path() / FolderLock::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    fs::remove(link);
}

// A process that ends without a word (killed) leaves no lock behind.
TEST(FolderLock, AKilledHolderLeavesNoLock)
{
    TempFolder folder;
    ChildRun holder([&folder] {
        static const FolderLock lock(folder.Path().string());
        return lock.held() ? std::string("held") : std::string("not held");
    });
    ASSERT_EQ(holder.result(), "held");
    EXPECT_EQ(FolderLock(folder.Path().string()).state(), FolderLock::State::HeldElsewhere);
    holder.Kill();
    EXPECT_TRUE(FolderLock(folder.Path().string()).held());
}

// A lock file that is a link, or a folder that cannot take one, is no lock.
TEST(FolderLock, ALinkOrAFolderWithoutRoomIsUnavailable)
{
    TempFolder folder;
    fs::create_symlink(folder.Path() / "elsewhere", folder.Path() / FolderLock::kFileName);
    const FolderLock linked(folder.Path().string());
    EXPECT_EQ(linked.state(), FolderLock::State::Unavailable);
    EXPECT_NE(linked.error(), 0);
    EXPECT_FALSE(fs::exists(folder.Path() / "elsewhere"));

    const FolderLock missing((folder.Path() / "no-such-folder").string());
    EXPECT_EQ(missing.state(), FolderLock::State::Unavailable);
}
