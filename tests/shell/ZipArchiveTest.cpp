#include "app/shell/DatabaseBackup.h"
#include "app/shell/RestoreMerge.h"
#include "app/shell/ZipArchive.h"
#include "platform/base/SaveGuard.h"
#include "platform/base/Leftovers.h"
#include "platform/db/Connection.h"
#include "tests/base/ChildRun.h"
#include "tests/platform/LockProbe.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

constexpr unsigned long kUtf8Flag = 0x800;

// A data folder whose database opens with the shipped password.
class BackupFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("QUILLANE_DB_PASSWORD");
        folder_ = std::make_unique<DataFolder>();
        ASSERT_TRUE(fs::exists("Data.dll"));
    }
    void TearDown() override { folder_.reset(); }
    const fs::path& Path() const { return folder_->Path(); }

    std::unique_ptr<DataFolder> folder_;
};

TEST_F(BackupFolder, BackupHoldsOneDeflatedEntryIdenticalToTheDatabase)
{
    const std::set<std::string> before = Names(Path());
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));

    const std::vector<Entry> entries = ReadZip("Backup.zip");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Data.dll");
    EXPECT_EQ(entries[0].method, Z_DEFLATED);
    EXPECT_EQ(entries[0].data, ReadBytes("Data.dll"));

    // Nothing but the archive was added to the folder.
    std::set<std::string> after = Names(Path());
    after.erase("Backup.zip");
    EXPECT_EQ(after, before);
}

TEST_F(BackupFolder, BackupKeepsTheLocksOfOtherConnections)
{
    const LockProbe probe("Data.dll");
    ASSERT_TRUE(probe.ok());
    db::Connection writer;
    writer.Open("Data.dll");
    writer.Begin();
    ASSERT_TRUE(probe.Locked());
    // The copy must not open and close a descriptor of the file of its own.
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    EXPECT_TRUE(probe.Locked());
    writer.Rollback();
    const std::vector<Entry> entries = ReadZip("Backup.zip");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, ReadBytes("Data.dll"));
}

TEST_F(BackupFolder, BackupReplacesAnExistingArchive)
{
    WriteBytes("Backup", "old contents");
    // A name typed without ".zip" is used as it stands.
    ASSERT_TRUE(BackupDatabaseZip("Backup"));
    const std::vector<Entry> entries = ReadZip("Backup");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, ReadBytes("Data.dll"));
}

TEST_F(BackupFolder, FailedBackupLeavesNoArchiveAndNoStrayFile)
{
    struct Case {
        const char* what;
        const char* target;
        void (*prepare)();
    };
    const Case cases[] = {
        {"target folder missing", "no-such-folder/Backup.zip", [] {}},
        {"target is a folder", "Existing", [] { fs::create_directory("Existing"); }},
        {"database missing", "Backup.zip", [] { fs::remove("Data.dll"); }},
        {"database not a database", "Backup.zip", [] { WriteBytes("Data.dll", std::string(4096, 'x')); }},
    };
    const fs::path database = fs::current_path() / "Data.dll";
    const std::string original = ReadBytes(database);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(database, original);
        c.prepare();
        const std::set<std::string> before = Names(Path());
        EXPECT_FALSE(BackupDatabaseZip(c.target));
        EXPECT_EQ(Names(Path()), before);
        EXPECT_FALSE(fs::is_regular_file(c.target));
    }
}

TEST_F(BackupFolder, FailedBackupKeepsAnEarlierArchiveOfThatName)
{
    WriteBytes("Backup.zip", "an earlier backup");
    fs::remove("Data.dll");
    EXPECT_FALSE(BackupDatabaseZip("Backup.zip"));
    EXPECT_EQ(ReadBytes("Backup.zip"), "an earlier backup");
}

// Writing into the archive stops at the first failure: a read that fails
// after some pieces were written, or an entry whose file cannot be read,
// leaves no archive and reports failure.
TEST_F(BackupFolder, ArchiveIsNotSavedWhenAReadFailsPartWay)
{
    const std::string database = ReadBytes("Data.dll");
    ASSERT_GT(database.size(), 3 * 1024u);
    // A database whose reads fail from `failAt` on.
    auto failingFrom = [&database](std::uint64_t failAt) {
        ZipSource source{"Data.dll", {}};
        source.size = database.size();
        source.read = [&database, failAt](std::uint64_t offset, char* buffer, std::size_t size) {
            if (offset >= failAt)
                return false;
            database.copy(buffer, size, static_cast<std::size_t>(offset));
            return true;
        };
        return source;
    };
    WriteBytes("readme.txt", "notes");
    fs::create_directory("folder");
    struct Case {
        const char* what;
        std::vector<ZipSource> entries;
    };
    const Case cases[] = {
        {"read fails after the first piece", {failingFrom(1024)}},
        {"read fails at the last piece", {failingFrom((database.size() - 1) / 1024 * 1024)}},
        {"a later entry's file is missing", {{"readme.txt", "readme.txt"}, {"gone.txt", "gone.txt"}}},
        {"a later entry cannot be read", {{"readme.txt", "readme.txt"}, {"folder", "folder"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::set<std::string> before = Names(Path());
        EXPECT_FALSE(WriteZipArchive("Backup.zip", c.entries));
        EXPECT_EQ(Names(Path()), before); // neither the archive nor a part of it
    }
    // The same reads, all succeeding, make the archive.
    ASSERT_TRUE(WriteZipArchive("Backup.zip", {failingFrom(database.size())}));
    EXPECT_EQ(ReadZip("Backup.zip").at(0).data, database);
}

// No save writes over the database or the files the database engine keeps
// beside it (which it would take for its own and delete), present or not,
// however the target names them.
TEST_F(BackupFolder, NoArchiveIsWrittenOverTheDatabase)
{
    ProtectDatabaseFromSaves();
    const std::string database = ReadBytes("Data.dll");
    fs::create_symlink("Data.dll", "link.zip");
    fs::create_hard_link("Data.dll", "hard.zip");
    fs::create_directory("sub");
    fs::create_directory_symlink(Path(), "sub/data-link");
    fs::create_symlink("Data.dll-wal", "wal.zip");
    fs::create_symlink("../Data.dll-shm", "sub/shm.zip");
    const std::string targets[] = {
        "Data.dll",
        (Path() / "Data.dll").string(),
        "sub/../Data.dll",
        "../" + Path().filename().string() + "/Data.dll",
        "link.zip",
        "hard.zip",
        "Data.dll-journal",
        "Data.dll-wal",
        "Data.dll-shm",
        (Path() / "Data.dll-wal").string(),
        "sub/data-link/Data.dll-shm",
        "sub/data-link/Data.dll-journal",
        "wal.zip",
        "sub/shm.zip",
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const std::set<std::string> before = Names(Path());
        EXPECT_TRUE(base::IsProtectedFile(target));
        EXPECT_FALSE(base::SaveTargetAllowed(target));
        EXPECT_EQ(base::TakeRecordedMessages().size(), 1u);
        EXPECT_FALSE(BackupDatabaseZip(target));
        EXPECT_FALSE(ArchiveReportsZip(target));
        EXPECT_EQ(Names(Path()), before);
        EXPECT_TRUE(ReadBytes("Data.dll") == database) << "the database was written over";
    }
    EXPECT_TRUE(fs::is_symlink("link.zip"));
    EXPECT_TRUE(fs::is_symlink("wal.zip"));
    // Other files, and names not yet taken, stay open to saves.
    WriteBytes("other.zip", "x");
    for (const char* target : {"other.zip", "new.zip", "Data.dll.zip", "Data.dll-wal.zip", "sub/Data.dll-wal"}) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(base::SaveTargetAllowed(target));
        EXPECT_TRUE(BackupDatabaseZip(target));
    }
    EXPECT_TRUE(base::TakeRecordedMessages().empty());
}

// Archives are files the user keeps: they get the modes of any new file,
// while the database extracted for a restore stays the owner's alone.
TEST_F(BackupFolder, ArchivesGetTheModesOfANewFile)
{
    const ::mode_t previous = ::umask(022);
    for (const ::mode_t mask : {::mode_t{022}, ::mode_t{027}, ::mode_t{002}}) {
        SCOPED_TRACE(mask);
        ::umask(mask);
        fs::remove("Backup.zip");
        fs::remove("Reports.zip");
        ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
        ASSERT_TRUE(ArchiveReportsZip("Reports.zip"));
        ASSERT_TRUE(RestoreDatabaseZip("Backup.zip", "restored.tmp"));
        const auto mode = [](const char* file) {
            struct stat st {};
            EXPECT_EQ(::stat(file, &st), 0) << file;
            return st.st_mode & 07777;
        };
        EXPECT_EQ(mode("Backup.zip"), 0666 & ~mask);
        EXPECT_EQ(mode("Reports.zip"), 0666 & ~mask);
        EXPECT_EQ(mode("restored.tmp"), 0600u);
    }
    ::umask(previous);
}

::mode_t ModeOf(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

// An archive written over one the user keeps private stays as private.
TEST_F(BackupFolder, AnArchiveWrittenOverAFileKeepsItsMode)
{
    const ::mode_t previous = ::umask(022);
    for (const ::mode_t mode : {::mode_t{0600}, ::mode_t{0640}, ::mode_t{0604}}) {
        SCOPED_TRACE(mode);
        for (const char* zip : {"Backup.zip", "Reports.zip"}) {
            WriteBytes(zip, "an earlier archive");
            fs::permissions(zip, static_cast<fs::perms>(mode));
        }
        ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
        ASSERT_TRUE(ArchiveReportsZip("Reports.zip"));
        EXPECT_EQ(ModeOf("Backup.zip"), mode);
        EXPECT_EQ(ModeOf("Reports.zip"), mode);
        EXPECT_EQ(ReadZip("Backup.zip").at(0).data, ReadBytes("Data.dll"));
    }
    ::umask(previous);
}

// A link chosen as the archive (say "latest.zip" on another disk's archive)
// is saved through: the file it points to is replaced in one step, beside
// itself, and the link stays.
TEST_F(BackupFolder, AnArchiveSavedOntoALinkReplacesTheFileItPointsTo)
{
    fs::create_directory("elsewhere");
    fs::create_directories("Reports");
    WriteBytes("Reports/a.htm", "page");
    const struct {
        const char* link;
        fs::path pointsTo;
        const char* file; // what the link reaches, inside "elsewhere"
    } cases[] = {
        {"latest.zip", Path() / "elsewhere/archive.zip", "archive.zip"},
        {"relative.zip", "elsewhere/relative-target.zip", "relative-target.zip"},
        {"chain.zip", "latest.zip", "archive.zip"},
        {"dangling.zip", "elsewhere/new.zip", "new.zip"},
    };
    for (const auto& c : cases)
        fs::create_symlink(c.pointsTo, c.link);
    WriteBytes("elsewhere/archive.zip", "earlier");
    WriteBytes("elsewhere/relative-target.zip", "earlier");
    fs::permissions("elsewhere/archive.zip", fs::perms::owner_read | fs::perms::owner_write);
    const std::set<std::string> here = Names(Path());

    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path file = fs::path("elsewhere") / c.file;
        ASSERT_TRUE(BackupDatabaseZip(c.link));
        EXPECT_EQ(ReadZip(file).at(0).data, ReadBytes("Data.dll"));
        ASSERT_TRUE(ArchiveReportsZip(c.link));
        EXPECT_EQ(ReadZip(file).at(0).name, "a.htm");
        EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo);
    }
    EXPECT_EQ(ModeOf("elsewhere/archive.zip"), 0600u);
    EXPECT_EQ(Names(Path()), here);
    EXPECT_EQ(Names("elsewhere"), (std::set<std::string>{"archive.zip", "new.zip", "relative-target.zip"}));
}

// Debian's unzip takes the names of entries made by MS-DOS from a DOS code
// page even when they are flagged UTF-8; every common reader must show the
// Japanese names.
TEST_F(BackupFolder, EveryUnzipperReadsTheJapaneseNamesOfAReportArchive)
{
    fs::remove_all("Reports");
    fs::create_directory("Reports");
    const std::vector<std::string> names = {"00-総合レポート.htm", "01-心臓・脳血管.htm"};
    for (const std::string& name : names)
        WriteBytes(fs::path("Reports") / name, "page");
    ASSERT_TRUE(ArchiveReportsZip("レポート.zip"));
    const std::string zip = (Path() / "レポート.zip").string();
    const std::string readers[] = {
        "unzip -l '" + zip + "'",
        "bsdtar -tf '" + zip + "'",
        "python3 -c 'import sys, zipfile; print(\"\\n\".join(zipfile.ZipFile(sys.argv[1]).namelist()))' '" + zip + "'",
    };
    for (const std::string& reader : readers) {
        SCOPED_TRACE(reader);
        std::string listed;
        FILE* out = ::popen(("LC_ALL=C.UTF-8 " + reader + " 2>&1").c_str(), "r");
        ASSERT_NE(out, nullptr);
        for (char buffer[4096]; std::fgets(buffer, sizeof buffer, out);)
            listed += buffer;
        EXPECT_EQ(::pclose(out), 0) << listed;
        for (const std::string& name : names)
            EXPECT_NE(listed.find(name), std::string::npos) << name << " in\n" << listed;
    }
    // unzip gives each file the mode an entry records: a private plain file,
    // not none at all (which no one but root could read).
    FILE* out = ::popen(("LC_ALL=C.UTF-8 unzip -Z '" + zip + "'").c_str(), "r");
    ASSERT_NE(out, nullptr);
    int entries = 0;
    for (char buffer[4096]; std::fgets(buffer, sizeof buffer, out);) {
        const std::string line = buffer;
        if (line.find(".htm") == std::string::npos)
            continue;
        ++entries;
        EXPECT_EQ(line.substr(0, 10), "-rw-------") << line;
    }
    ::pclose(out);
    EXPECT_EQ(entries, 2);
}

TEST_F(BackupFolder, ReportArchiveHoldsTheFilesOfReportsUnderUtf8Names)
{
    fs::remove_all("Reports");
    fs::create_directories("Reports/sub");
    WriteBytes("Reports/山田太郎-R01.htm", "page one");
    WriteBytes("Reports/a.htm", std::string(5000, 'a')); // more than one piece
    WriteBytes("Reports/sub/inner.htm", "not archived");

    ASSERT_TRUE(ArchiveReportsZip("Reports.zip"));
    const std::vector<Entry> entries = ReadZip("Reports.zip");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a.htm");
    EXPECT_EQ(entries[0].data, std::string(5000, 'a'));
    EXPECT_EQ(entries[1].name, "山田太郎-R01.htm");
    EXPECT_EQ(entries[1].data, "page one");
    for (const Entry& e : entries) {
        EXPECT_EQ(e.flag & kUtf8Flag, kUtf8Flag) << e.name;
        EXPECT_EQ(e.method, Z_DEFLATED);
    }
}

TEST_F(BackupFolder, ReportArchiveOfAnEmptyOrMissingFolderHasNoEntries)
{
    fs::remove_all("Reports");
    ASSERT_TRUE(ArchiveReportsZip("missing.zip"));
    fs::create_directory("Reports");
    ASSERT_TRUE(ArchiveReportsZip("empty.zip"));
    for (const char* zip : {"missing.zip", "empty.zip"}) {
        ASSERT_TRUE(fs::is_regular_file(zip)) << zip;
        EXPECT_TRUE(ReadZip(zip).empty()) << zip;
    }
}

TEST_F(BackupFolder, RestoreExtractsTheDatabaseOfABackup)
{
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    WriteBytes("restored.tmp", "stale");
    ASSERT_TRUE(RestoreDatabaseZip("Backup.zip", "restored.tmp"));
    EXPECT_EQ(ReadBytes("restored.tmp"), ReadBytes("Data.dll"));
}

// An archive whose entry records more bytes (and their checksum) than its
// data holds: the archive library checks the checksum only once the recorded
// size was reached, so only the count of bytes read shows the loss.
TEST_F(BackupFolder, RestoreRefusesAnArchiveWhoseRecordedSizeExceedsItsData)
{
    const std::string database = ReadBytes("Data.dll");
    const std::string half = database.substr(0, database.size() / 2);
    WriteZipRaw("short.zip", "Data.dll", Deflate(half), database);

    WriteBytes("target.tmp", "untouched");
    const std::set<std::string> before = Names(Path());
    EXPECT_FALSE(RestoreDatabaseZip("short.zip", "target.tmp"));
    EXPECT_EQ(ReadBytes("target.tmp"), "untouched");
    EXPECT_EQ(Names(Path()), before);

    // The same way of writing, with all the data, is read back whole.
    WriteZipRaw("whole.zip", "Data.dll", Deflate(database), database);
    ASSERT_TRUE(RestoreDatabaseZip("whole.zip", "target.tmp"));
    EXPECT_EQ(ReadBytes("target.tmp"), database);
}

TEST_F(BackupFolder, EachRestoreExtractsIntoAPrivateFolderThatGoesWithTheFile)
{
    const std::string first = RestoreTempFilePath();
    const std::string second = RestoreTempFilePath();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    for (const fs::path& path : {fs::path(first), fs::path(second)}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(path.filename(), "data8FF7.tmp");
        EXPECT_EQ(path.parent_path().parent_path(), fs::temp_directory_path());
        EXPECT_EQ(fs::status(path.parent_path()).permissions(), fs::perms::owner_all);
        EXPECT_FALSE(fs::exists(path));
    }

    // A failed extraction takes its folder along; a merge, the file and its folder.
    EXPECT_FALSE(RestoreDatabaseZip("missing.zip", first));
    EXPECT_FALSE(fs::exists(fs::path(first).parent_path()));
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    ASSERT_TRUE(RestoreDatabaseZip("Backup.zip", second));
    EXPECT_EQ(ReadBytes(second), ReadBytes("Data.dll"));
    EXPECT_TRUE(RestoreMerge(second, false, true));
    EXPECT_FALSE(fs::exists(fs::path(second).parent_path()));

    // Any other file goes alone.
    WriteBytes("other.tmp", "x");
    RemoveRestoreTempFile((Path() / "other.tmp").string());
    EXPECT_FALSE(fs::exists("other.tmp"));
    EXPECT_TRUE(fs::exists("Data.dll"));
}

// A backup killed while it writes leaves its unfinished archive beside the
// target, a restore killed after the extraction its folder in the temporary
// folder: the next start removes both, and only them.
TEST_F(BackupFolder, WhatAKilledBackupOrRestoreLeftGoesAtTheNextStart)
{
    const fs::path records = Path() / "runs";
    fs::create_directory(records);
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    const std::string backup = ReadBytes("Backup.zip");
    const std::set<std::string> before = Names(Path());

    // The restore is still at work while the backup starts (a start tidies
    // after the runs that ended before it).
    ChildRun killedRestore([&] {
        base::TidyAfterEarlierRuns(records.string());
        const std::string temp = RestoreTempFilePath();
        return RestoreDatabaseZip("Backup.zip", temp) ? temp : std::string();
    });
    ChildRun killedBackup([&] {
        base::TidyAfterEarlierRuns(records.string());
        ZipSource source{"Data.dll", {}};
        source.size = 1 << 20;
        source.read = [](std::uint64_t offset, char* buffer, std::size_t size) {
            if (offset > 0)
                ::raise(SIGKILL); // after the first piece went in
            std::fill_n(buffer, size, 'x');
            return true;
        };
        WriteZipArchive("Backup.zip", {source});
        return std::string();
    });
    killedRestore.Kill();
    ASSERT_TRUE(fs::is_regular_file(killedRestore.result()));
    ASSERT_EQ(Names(Path()).size(), before.size() + 1) << "the unfinished archive";

    base::TidyAfterEarlierRuns(records.string()); // the next start
    EXPECT_FALSE(fs::exists(fs::path(killedRestore.result()).parent_path()));
    EXPECT_EQ(Names(Path()), before);
    EXPECT_EQ(ReadBytes("Backup.zip"), backup);
}

TEST_F(BackupFolder, RestoreRefusesAWrongOrDamagedArchiveAndWritesNothing)
{
    const std::string database = ReadBytes("Data.dll");
    WriteZip("good.zip", {{"Data.dll", database}});
    std::string damaged = ReadBytes("good.zip");
    // Flip bytes inside the compressed data (after the 30-byte local header and the name).
    for (std::size_t i = 30 + 8 + 100; i < 30 + 8 + 140; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    WriteBytes("damaged.zip", damaged);
    WriteZip("lower.zip", {{"data.dll", database}});
    WriteZip("second.zip", {{"readme.txt", "x"}, {"Data.dll", database}});
    WriteZip("escape.zip", {{"../Data.dll", database}});
    WriteZip("empty.zip", {});
    WriteZip("encrypted.zip", {{"Data.dll", database, 0, 0, "secret"}});
    WriteBytes("garbage.zip", std::string(2000, 'z'));

    struct Case {
        const char* zip;
        std::uint64_t limit;
    };
    const Case cases[] = {
        {"damaged.zip", kMaxRestoreBytes}, {"lower.zip", kMaxRestoreBytes},     {"second.zip", kMaxRestoreBytes},
        {"escape.zip", kMaxRestoreBytes},  {"empty.zip", kMaxRestoreBytes},     {"encrypted.zip", kMaxRestoreBytes},
        {"garbage.zip", kMaxRestoreBytes}, {"missing.zip", kMaxRestoreBytes},   {"good.zip", database.size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zip);
        WriteBytes("target.tmp", "untouched");
        const std::set<std::string> before = Names(Path());
        EXPECT_FALSE(RestoreDatabaseZip(c.zip, "target.tmp", c.limit));
        EXPECT_EQ(ReadBytes("target.tmp"), "untouched");
        EXPECT_EQ(Names(Path()), before);
    }
    EXPECT_EQ(ReadBytes("Data.dll"), database);
    // The same archive undamaged and within the limit is accepted.
    EXPECT_TRUE(RestoreDatabaseZip("good.zip", "target.tmp", database.size()));
    EXPECT_EQ(ReadBytes("target.tmp"), database);
}

} // namespace
