#include "platform/base/Leftovers.h"
#include "platform/base/ReplacingFile.h"
#include "tests/base/ChildRun.h"
#include "tests/reports/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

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

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A folder of its own holding the records ("runs"), an earlier archive, and a
// file of the user's with the kind of name a pending archive gets.
class Leftovers : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write(target, "the earlier archive");
        Write(root.Path() / "Backup.zip.ABCDEF", "a file of the user's");
    }

    TempFolder root;
    const fs::path records = root.Path() / "runs";
    const fs::path target = root.Path() / "Backup.zip";
};

} // namespace

// What a killed run made for a moment goes at the next start; what a run
// still going made, what a run made and then finished, and files of the
// same kind of name that no run recorded, all stay.
TEST_F(Leftovers, TheNextStartRemovesWhatKilledRunsLeftAndNothingElse)
{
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
        // Pending files whose names someone has since put a link, and a
        // file of their own, under.
        const std::string taken = UnfinishedSave(root.Path() / "Other.zip");
        const std::string replaced = UnfinishedSave(root.Path() / "Mine.zip");
        return pending + "\n" + folder.string() + "\n" + taken + "\n" + replaced;
    });
    const std::string keptPending = going.result();
    std::istringstream lines(killed.result());
    std::string killedPending, killedFolder, taken, replaced;
    std::getline(lines, killedPending);
    std::getline(lines, killedFolder);
    std::getline(lines, taken);
    std::getline(lines, replaced);
    killed.Kill();
    ASSERT_TRUE(fs::exists(keptPending));
    ASSERT_TRUE(fs::exists(killedPending));
    ASSERT_TRUE(fs::exists(killedFolder));
    Write(root.Path() / "kept.txt", "kept");
    fs::remove(taken);
    fs::create_symlink(root.Path() / "kept.txt", taken);
    // The user's file is made before the pending one goes, so it cannot get its inode.
    Write(root.Path() / "mine.txt", "the user's own");
    fs::rename(root.Path() / "mine.txt", replaced);

    base::TidyAfterEarlierRuns(records.string()); // the next start
    EXPECT_FALSE(fs::exists(killedPending));
    EXPECT_FALSE(fs::exists(killedFolder));
    EXPECT_TRUE(fs::exists(keptPending)) << "a run still going keeps its files";
    EXPECT_TRUE(fs::is_symlink(taken));
    EXPECT_EQ(Read(root.Path() / "kept.txt"), "kept");
    EXPECT_EQ(Read(replaced), "the user's own");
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
    EXPECT_EQ(Names(root.Path()),
              (std::set<std::string>{"runs", "Backup.zip", "Backup.zip.ABCDEF", "kept.txt",
                                     fs::path(taken).filename().string(), fs::path(replaced).filename().string()}));
}

namespace {

// Ends the process at its next flock() as a kill at that moment would, where
// the system lets a process filter its own calls; false where it does not.
bool KillAtNextFlock()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Ends the process (SIGXFSZ) at the first write that would make any file
// longer than `bytes`, and leaves no core file.
void KillAtWritesBeyond(rlim_t bytes)
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

// A run killed between making a file and noting it in its record, or between
// making its record and locking it, leaves nothing the next start does not
// remove. Each kill comes at a write or a lock of the run's own.
TEST_F(Leftovers, AKillWhileAFileIsMadeLeavesNothingBehind)
{
    fs::create_directory(records);
    const std::set<std::string> before = Names(root.Path());
    const std::string pendingLine = "? 0 0 " + target.string() + ".XXXXXX\n";

    const struct {
        const char* what;
        std::function<bool()> killedRun; // false: the kill could not be set up
    } cases[] = {
        {"at the first line of its record",
         [&] {
             base::TidyAfterEarlierRuns(records.string());
             KillAtWritesBeyond(0); // its record is empty
             UnfinishedSave(target);
             return true;
         }},
        {"at the second line of its record",
         [&] {
             base::TidyAfterEarlierRuns(records.string());
             KillAtWritesBeyond(pendingLine.size());
             UnfinishedSave(target);
             return true;
         }},
        {"before it locked its record",
         [&] {
             if (!KillAtNextFlock())
                 return false;
             base::TidyAfterEarlierRuns(records.string()); // no record of an ended run is left to lock first
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChildRun run([&] { return c.killedRun() ? std::string("not killed") : std::string("no kill"); });
        if (run.result() == "no kill")
            GTEST_SKIP() << "the system does not let a process filter its own calls";
        EXPECT_EQ(run.result(), "") << "the run was not killed";
        run.Kill();

        base::TidyAfterEarlierRuns(records.string()); // the next start
        EXPECT_EQ(Names(root.Path()), before);
        EXPECT_EQ(Names(records).size(), 1u) << "only the record of this start";
        EXPECT_EQ(Read(target), "the earlier archive");
    }
}

// A record that can be opened but not read (here a folder of that name)
// never stops a start: it is skipped with one line on the standard error
// stream, and left as it is.
TEST_F(Leftovers, ARecordThatCannotBeReadIsSkippedWithOneLine)
{
    const fs::path unreadable = records / "run-FOLDER.list";
    fs::create_directories(unreadable / "inside");
    const fs::path errors = root.Path() / "stderr.txt";

    const pid_t pid = ::fork();
    if (pid == 0) {
        // A start, with its standard error stream in a file.
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
            ::_exit(3);
        // An exception thrown out of the tidy-up ends the program, as at a start.
        [&]() noexcept { base::TidyAfterEarlierRuns(records.string()); }();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::string text = Read(errors);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find(unreadable.string()), std::string::npos) << text;
    EXPECT_TRUE(fs::is_directory(unreadable / "inside"));
}
