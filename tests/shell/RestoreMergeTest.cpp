#include "app/shell/CAdoDatabase.h"
#include "app/shell/DatabaseBackup.h"
#include "app/shell/RestoreMerge.h"
#include "platform/base/FolderLock.h"
#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "tests/base/ChildRun.h"
#include "tests/base/SyncProbe.h"
#include "tests/platform/DbTestSupport.h"
#include "tests/shell/DamagedRegister.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/RegisterFill.h"
#include "tests/shell/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using db::Variant;
namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Query(const std::string& file, const std::string& sql)
{
    CAdoDatabase db;
    EXPECT_TRUE(db.Open(file)) << file;
    EXPECT_TRUE(db.OpenRecordset(sql)) << sql;
    return dbtest::RowsAsText(*db.m_pRecordset);
}

void Exec(const std::string& file, const std::string& sql, const std::vector<Variant>& params = {})
{
    CAdoDatabase db;
    ASSERT_TRUE(db.Open(file)) << file;
    ASSERT_TRUE(db.Execute(sql, params)) << sql;
}

Variant T(const char* text)
{
    return Variant::Text(text);
}
Variant I(std::int64_t value)
{
    return Variant::Integer(value);
}
Variant D(double value)
{
    return Variant::Double(value);
}

void AddGroup(const std::string& file, const char* name, const char* description)
{
    Exec(file, "insert into GroupList(Name,Description) values(?,?)", {T(name), T(description)});
}
void AddExaminer(const std::string& file, std::int64_t group, const char* name)
{
    Exec(file, "insert into Examer(GroupID,Name,Height,BzHW) values(?,?,?,?)", {I(group), T(name), T("170"), T("3")});
}
void AddMeasurement(const std::string& file, std::int64_t examiner, const char* value)
{
    Exec(file, "insert into MeasData(MeasDate,ExamerID,MeasValue,Height,Weight) values(?,?,?,?,?)",
         {Variant::Date(45000.5), I(examiner), T(value), T("171"), T("61")});
}
void AddValues(const std::string& file, const char* table, std::int64_t meas, double value)
{
    Exec(file, std::string("insert into ") + table + "(MeasID,Value01,Value02) values(?,?,?)",
         {I(meas), D(value), D(value + 1)});
}

// The table made anew without that column (the engine cannot drop one).
void DropColumn(const std::string& file, const std::string& table, const std::string& column)
{
    std::string kept;
    {
        CAdoDatabase db;
        ASSERT_TRUE(db.Open(file));
        for (const std::string& name : db.m_pConnection->Columns(table)) {
            if (name != column)
                kept += (kept.empty() ? "" : ",") + name;
        }
    }
    Exec(file, "alter table " + table + " rename to Dropping");
    Exec(file, "create table " + table + " as select " + kept + " from Dropping");
    Exec(file, "drop table Dropping");
}

// The register and report tables, as the merge leaves them.
struct Register {
    Rows groups, examiners, measurements, values01, values40, values99, summary;
    bool operator==(const Register&) const = default;
};

void PrintTo(const Register& r, std::ostream* os)
{
    *os << ::testing::PrintToString(std::vector<Rows>{r.groups, r.examiners, r.measurements, r.values01, r.values40,
                                                      r.values99, r.summary});
}

Register Read(const std::string& file)
{
    return {
        Query(file, "select GroupID, Name, Description from GroupList order by GroupID"),
        Query(file, "select ExamerID, GroupID, Name, Height, BzHW from Examer order by ExamerID"),
        Query(file, "select MeasID, ExamerID, MeasValue, Height, Weight, MeasDate from MeasData order by MeasID"),
        Query(file, "select MeasID, Value01, Value02 from ReportValue01 order by MeasID"),
        Query(file, "select MeasID, Value01, Value02 from ReportValue40 order by MeasID"),
        Query(file, "select MeasID, Value01, Value02 from ReportValue99 order by MeasID"),
        Query(file, "select MeasID, ReportNo from ReportValueAll order by MeasID"),
    };
}

// Tables a restore never touches.
Rows Settings(const std::string& file)
{
    Rows rows = Query(file, "select * from SetValue");
    for (auto& row : Query(file, "select * from ReportList"))
        rows.push_back(row);
    for (auto& row : Query(file, "select * from Product"))
        rows.push_back(row);
    return rows;
}

// The current database holds groups 1 大阪, 2 名古屋, 3 大阪 (two of the same
// name), examinee 1 田中 with measurement 1 and its values. The backup
// ("source.dll", copied to "backup.tmp" for each run) holds groups 1 東京,
// 2 大阪, 3 東京; examinees 1 山田 and 2 鈴木 in 1, 3 山田 in 2, 4 山田 in 3;
// measurements 1 and 2 of examinee 1, 3 of examinee 3, 4 of examinee 4. Its ids
// overlap the current ones, so a missing re-link shows.
class RestoreMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("QUILLANE_DB_PASSWORD");
        folder_ = std::make_unique<DataFolder>();
        fs::copy_file("Data.dll", "source.dll");

        AddGroup("Data.dll", "大阪", "本社");
        AddGroup("Data.dll", "名古屋", "");
        AddGroup("Data.dll", "大阪", "支社");
        AddExaminer("Data.dll", 2, "田中");
        AddMeasurement("Data.dll", 1, "dest");
        AddValues("Data.dll", "ReportValue01", 1, 7.0);
        Exec("Data.dll", "insert into ReportValueAll(MeasID,ReportNo) values(1,'R01')");

        AddGroup("source.dll", "東京", "本店");
        AddGroup("source.dll", "大阪", "backup");
        AddGroup("source.dll", "東京", "second");
        AddExaminer("source.dll", 1, "山田");
        AddExaminer("source.dll", 1, "鈴木");
        AddExaminer("source.dll", 2, "山田");
        AddExaminer("source.dll", 3, "山田");
        AddMeasurement("source.dll", 1, "m1");
        AddMeasurement("source.dll", 1, "m2");
        AddMeasurement("source.dll", 3, "m3");
        AddMeasurement("source.dll", 4, "m4");
        AddValues("source.dll", "ReportValue01", 1, 1.5);
        AddValues("source.dll", "ReportValue99", 1, 99.5);
        AddValues("source.dll", "ReportValue40", 3, 40.5);
        Exec("source.dll", "insert into ReportValueAll(MeasID,ReportNo) values(1,'R99')");
        base::TakeRecordedMessages();
    }
    void TearDown() override { folder_.reset(); }

    bool Restore(bool overwrite, bool mergeSameName) { return static_cast<bool>(RestoreOf(overwrite, mergeSameName)); }

    RestoreOutcome RestoreOf(bool overwrite, bool mergeSameName)
    {
        fs::copy_file("source.dll", "backup.tmp", fs::copy_options::overwrite_existing);
        return RestoreMerge("backup.tmp", overwrite, mergeSameName);
    }

    std::unique_ptr<DataFolder> folder_;
};

TEST_F(RestoreMergeTest, CarriesTheBackupWithNewIdsAndRelinkedRows)
{
    // Rows of measurements: MeasID, ExamerID, MeasValue, Height, Weight, MeasDate.
    auto meas = [](const char* id, const char* examiner, const char* value) {
        return std::vector<std::string>{id, examiner, value, "171", "61", "2023/03/15 12:00:00"};
    };
    const Rows ownMeasurement = {meas("1", "1", "dest")};
    const Rows values01 = {{"1", "7", "8"}, {"2", "1.5", "2.5"}};
    const Rows values40 = {{"4", "40.5", "41.5"}};
    const Rows values99 = {{"2", "99.5", "100.5"}};

    struct Case {
        const char* what;
        bool overwrite;
        bool mergeSameName;
        Register expected;
    };
    const Case cases[] = {
        {"merge, every examinee new", false, false,
         {{{"1", "大阪", "本社"}, {"2", "名古屋", ""}, {"3", "大阪", "支社"}, {"4", "東京", "本店"}},
          {{"1", "2", "田中", "170", "3"}, {"2", "4", "山田", "170", "3"}, {"3", "4", "鈴木", "170", "3"},
           {"4", "1", "山田", "170", "3"}, {"5", "4", "山田", "170", "3"}},
          {ownMeasurement[0], meas("2", "2", "m1"), meas("3", "2", "m2"), meas("4", "4", "m3"), meas("5", "5", "m4")},
          values01, values40, values99, {{"1", "R01"}}}},
        {"merge, examinees of the same name merged", false, true,
         {{{"1", "大阪", "本社"}, {"2", "名古屋", ""}, {"3", "大阪", "支社"}, {"4", "東京", "本店"}},
          {{"1", "2", "田中", "170", "3"}, {"2", "4", "山田", "170", "3"}, {"3", "4", "鈴木", "170", "3"},
           {"4", "1", "山田", "170", "3"}},
          {ownMeasurement[0], meas("2", "2", "m1"), meas("3", "2", "m2"), meas("4", "4", "m3"), meas("5", "2", "m4")},
          values01, values40, values99, {{"1", "R01"}}}},
        {"replace, every examinee new", true, false,
         {{{"4", "東京", "本店"}, {"5", "大阪", "backup"}},
          {{"2", "4", "山田", "170", "3"}, {"3", "4", "鈴木", "170", "3"}, {"4", "5", "山田", "170", "3"},
           {"5", "4", "山田", "170", "3"}},
          {meas("2", "2", "m1"), meas("3", "2", "m2"), meas("4", "4", "m3"), meas("5", "5", "m4")},
          {values01[1]}, values40, values99, {}}},
        {"replace, examinees of the same name merged", true, true,
         {{{"4", "東京", "本店"}, {"5", "大阪", "backup"}},
          {{"2", "4", "山田", "170", "3"}, {"3", "4", "鈴木", "170", "3"}, {"4", "5", "山田", "170", "3"}},
          {meas("2", "2", "m1"), meas("3", "2", "m2"), meas("4", "4", "m3"), meas("5", "2", "m4")},
          {values01[1]}, values40, values99, {}}},
    };
    fs::copy_file("Data.dll", "pristine.dll");
    const Rows settings = Settings("Data.dll");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file("pristine.dll", "Data.dll", fs::copy_options::overwrite_existing);
        ASSERT_TRUE(Restore(c.overwrite, c.mergeSameName));
        const Register got = Read("Data.dll");
        EXPECT_EQ(got.groups, c.expected.groups);
        EXPECT_EQ(got.examiners, c.expected.examiners);
        EXPECT_EQ(got.measurements, c.expected.measurements);
        EXPECT_EQ(got.values01, c.expected.values01);
        EXPECT_EQ(got.values40, c.expected.values40);
        EXPECT_EQ(got.values99, c.expected.values99);
        EXPECT_EQ(got.summary, c.expected.summary);
        EXPECT_EQ(Settings("Data.dll"), settings);
        EXPECT_FALSE(fs::exists("backup.tmp"));
        EXPECT_TRUE(base::TakeRecordedMessages().empty());
    }
}

TEST_F(RestoreMergeTest, SecondRestoreAddsMeasurementsAgainAndExamineesUnlessMerged)
{
    for (const bool mergeSameName : {true, false}) {
        SCOPED_TRACE(mergeSameName);
        fs::copy_file("source.dll", "Data.dll", fs::copy_options::overwrite_existing);
        ASSERT_TRUE(Restore(true, mergeSameName));
        const Register once = Read("Data.dll");
        ASSERT_TRUE(Restore(false, mergeSameName));
        const Register twice = Read("Data.dll");
        EXPECT_EQ(twice.groups, once.groups);
        EXPECT_EQ(twice.examiners.size(), mergeSameName ? once.examiners.size() : 2 * once.examiners.size());
        EXPECT_EQ(twice.measurements.size(), 2 * once.measurements.size());
        EXPECT_EQ(twice.values01.size(), 2 * once.values01.size());
        EXPECT_EQ(twice.values99.size(), 2 * once.values99.size());
    }
}

TEST_F(RestoreMergeTest, NamesWithQuotesAreMatchedLikeAnyOther)
{
    AddGroup("Data.dll", "O'Brien組", "it's ours");
    AddExaminer("Data.dll", 4, "O'Neil");
    fs::copy_file("Data.dll", "source.dll", fs::copy_options::overwrite_existing);
    AddMeasurement("source.dll", 2, "quoted");
    const Register before = Read("Data.dll");

    ASSERT_TRUE(Restore(false, true));
    const Register after = Read("Data.dll");
    EXPECT_EQ(after.groups, before.groups);
    EXPECT_EQ(after.examiners, before.examiners);
    ASSERT_EQ(after.measurements.size(), before.measurements.size() + 2);
    EXPECT_EQ(after.measurements.back()[1], "2");
    EXPECT_EQ(after.measurements.back()[2], "quoted");
}

TEST_F(RestoreMergeTest, FailedRestoreChangesNothing)
{
    struct Case {
        const char* what;
        void (*prepare)();
    };
    const Case cases[] = {
        {"backup missing", [] { fs::remove("backup.tmp"); }},
        {"backup not a database", [] { ziptest::WriteBytes("backup.tmp", std::string(8192, 'q')); }},
        // Copying by position needs every column of the current table.
        {"backup's examinee table short of a column",
         [] {
             Exec("backup.tmp", "alter table Examer rename to Examer0");
             Exec("backup.tmp", "create table Examer as select ExamerID, GroupID, Name from Examer0");
         }},
        // Anything the restore reads, missing from the backup, is found before a row changes.
        {"no examinee table", [] { Exec("backup.tmp", "drop table Examer"); }},
        {"no measurement table", [] { Exec("backup.tmp", "drop table MeasData"); }},
        {"no group table", [] { Exec("backup.tmp", "drop table GroupList"); }},
        {"no value table of one test system", [] { Exec("backup.tmp", "drop table ReportValue17"); }},
        {"no body-composition value table", [] { Exec("backup.tmp", "drop table ReportValue99"); }},
        {"examinees without their sex", [] { DropColumn("backup.tmp", "Examer", "Sex"); }},
        {"groups without a description", [] { DropColumn("backup.tmp", "GroupList", "Description"); }},
        {"measurements without the scan", [] { DropColumn("backup.tmp", "MeasData", "MeasValue"); }},
        {"values without the last column", [] { DropColumn("backup.tmp", "ReportValue40", "Value04"); }},
    };
    fs::copy_file("Data.dll", "pristine.dll");
    const Register before = Read("Data.dll");
    const Rows settings = Settings("Data.dll");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file("source.dll", "backup.tmp", fs::copy_options::overwrite_existing);
        c.prepare();
        base::TakeRecordedMessages();
        EXPECT_FALSE(RestoreMerge("backup.tmp", true, false));
        EXPECT_EQ(Settings("Data.dll"), settings);
        EXPECT_TRUE(base::TakeRecordedMessages().empty());
        EXPECT_FALSE(fs::exists("backup.tmp"));
        EXPECT_EQ(Read("Data.dll"), before);
    }
}

// A backup whose tables hold their columns in another order: every value
// lands in the column of its name, never in the one at its position.
TEST_F(RestoreMergeTest, CopiesEachColumnByItsName)
{
    Exec("source.dll", "update Examer set Sex=-1, Birthday=30000.5, Weight='61', Telephone='03-1111', Mobile='090-2222',"
                       " Email='a@example.jp', Remark='memo' where ExamerID=1");
    const char* reorder[] = {
        "alter table Examer rename to Examer0",
        "create table Examer (ExamerID INTEGER PRIMARY KEY AUTOINCREMENT, GroupID INTEGER, Remark TEXT, Mobile TEXT,"
        " Telephone TEXT, Weight TEXT, Height TEXT, BzHW TEXT, BzM INTEGER, BzY INTEGER, Address TEXT, Job TEXT,"
        " Company TEXT, Email TEXT, Result TEXT, Birthday DATETIME, Sex YESNO NOT NULL DEFAULT 0, Name TEXT)",
        "insert into Examer (ExamerID, GroupID, Remark, Mobile, Telephone, Weight, Height, BzHW, BzM, BzY, Address, Job,"
        " Company, Email, Result, Birthday, Sex, Name) select ExamerID, GroupID, Remark, Mobile, Telephone, Weight, Height,"
        " BzHW, BzM, BzY, Address, Job, Company, Email, Result, Birthday, Sex, Name from Examer0",
        "drop table Examer0",
        "alter table MeasData rename to MeasData0",
        "create table MeasData (MeasID INTEGER PRIMARY KEY AUTOINCREMENT, Weight TEXT, Height TEXT, ExamerID INTEGER,"
        " MeasValue LONGTEXT, MeasDate DATETIME)",
        "insert into MeasData select MeasID, Weight, Height, ExamerID, MeasValue, MeasDate from MeasData0",
        "drop table MeasData0",
        "alter table ReportValue40 rename to Values0",
        "create table ReportValue40 as select Value04, Value02, MeasID, Value03, Value01 from Values0",
        "drop table Values0",
    };
    for (const char* sql : reorder)
        Exec("source.dll", sql);

    ASSERT_TRUE(Restore(true, false));
    EXPECT_EQ(Query("Data.dll", "select Name, Sex, Birthday, Height, Weight, Telephone, Mobile, Email, Remark, BzHW"
                                " from Examer order by ExamerID limit 1"),
              (Rows{{"山田", "-1", "1982/02/18 12:00:00", "170", "61", "03-1111", "090-2222", "a@example.jp", "memo",
                     "3"}}));
    EXPECT_EQ(Query("Data.dll", "select MeasValue, Height, Weight, MeasDate from MeasData order by MeasID limit 1"),
              (Rows{{"m1", "171", "61", "2023/03/15 12:00:00"}}));
    EXPECT_EQ(Query("Data.dll", "select Value01, Value02 from ReportValue40"), (Rows{{"40.5", "41.5"}}));
}

// What the operator sees of a register, without its ids: groups, examinees
// by group, measurements by examinee, each value table's rows by the
// measurement they belong to (in the order of the measurements), and how
// many summary rows there are.
std::vector<Rows> Content(const std::string& file)
{
    std::vector<Rows> all{
        Query(file, "select Name, Description from GroupList order by GroupID"),
        Query(file, "select g.Name, e.Name, e.Sex, e.Birthday, e.Height, e.Remark, e.BzHW from Examer e"
                    " join GroupList g on g.GroupID=e.GroupID order by e.ExamerID"),
        Query(file, "select e.Name, m.MeasDate, m.MeasValue, m.Height, m.Weight from MeasData m"
                    " join Examer e on e.ExamerID=m.ExamerID order by m.MeasID"),
    };
    for (const std::string& table : registerfill::ValueTables()) {
        std::string columns;
        {
            CAdoDatabase db;
            EXPECT_TRUE(db.Open(file));
            for (const std::string& column : db.m_pConnection->Columns(table))
                if (column != "MeasID")
                    columns += ", v." + column;
        }
        all.push_back(Query(file, "select m.MeasDate" + columns + " from " + table +
                                      " v join MeasData m on m.MeasID=v.MeasID order by m.MeasID"));
    }
    all.push_back(Query(file, "select count(*) from ReportValueAll"));
    return all;
}

// Every value row of every measurement reaches the register under the new
// MeasID of its measurement, with every value of it, in every table.
TEST_F(RestoreMergeTest, EveryValueRowOfEveryMeasurementArrives)
{
    registerfill::Fill("source.dll", {2, 2, 2}); // 8 measurements, each with a row in all 41 tables
    const std::vector<Rows> backup = Content("source.dll");
    ASSERT_EQ(backup[3 + 40].size(), 9u); // ReportValue99: the fill's rows and one of the fixture's

    ASSERT_TRUE(Restore(true, false));
    const std::vector<Rows> restored = Content("Data.dll");
    ASSERT_EQ(restored.size(), backup.size());
    for (std::size_t t = 0; t < registerfill::ValueTables().size(); ++t)
        EXPECT_EQ(restored[3 + t], backup[3 + t]) << registerfill::ValueTables()[t];
}

// A statement that fails part-way: the merge reports it, and the database it
// wrote to is left as it was, its transaction ended, for the next use of the
// same connection.
TEST_F(RestoreMergeTest, StatementFailingPartWayLeavesTheConnectionAsItWas)
{
    // The third measurement written fails, after groups, examinees and two measurements went in.
    db::Connection source;
    db::Connection dest;
    fs::copy_file("source.dll", "backup.tmp");
    source.Open("backup.tmp");
    dest.Open("Data.dll");
    db::Command(dest, "CREATE TRIGGER StopHalfWay BEFORE INSERT ON MeasData WHEN (SELECT count(*) FROM MeasData) >= 3"
                      " BEGIN SELECT raise(ABORT, 'write error'); END")
        .Run();
    const Register before = Read("Data.dll");
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        std::string failure;
        EXPECT_FALSE(MergeRegisters(source, dest, overwrite, false, &failure));
        EXPECT_EQ(failure, res::LoadString(61299) + "\r\n(write error)");
        EXPECT_FALSE(dest.InTransaction());
        EXPECT_EQ(dest.Execute("update SetValue set MachineLM=MachineLM"), 1); // and writes again at once
        db::Recordset rows;
        dest.Query("select count(*) from GroupList", {}, rows);
        EXPECT_EQ(rows.GetCollect(0).ToInt(), 3);
    }
    source.Close();
    dest.Close();
    EXPECT_EQ(Read("Data.dll"), before);
}

// The register beside which a restore runs is damaged or gone: a
// replace-restore puts the backup's register in its place, as it would over a
// sound one, keeps the damaged file beside it, and keeps the settings tables
// of the damaged file when they can still be read whole.
TEST_F(RestoreMergeTest, ReplaceOverADamagedRegisterPutsTheBackupInPlaceAndKeepsTheDamagedFile)
{
    registerfill::Fill("Data.dll", {2, 5, 2}); // a page three quarters in holds values, not settings
    Exec("Data.dll", "update SetValue set MachineLM=27, PageHead='the clinic''s own'");
    Exec("Data.dll", "update Product set Suggest='edited here' where ReportNo='R01'");
    fs::copy_file("Data.dll", "pristine.dll");
    ASSERT_TRUE(Restore(true, true));
    const std::vector<Rows> expected = Content("Data.dll");
    const Rows ownSettings = Settings("pristine.dll");
    const Rows backupSettings = Settings("source.dll");
    ASSERT_NE(ownSettings, backupSettings);
    const std::regex asideName(R"(Data\.dll\.damaged-\d{8}-\d{6}(-\d+)?)");

    for (const damage::Case& c : damage::Cases()) {
        SCOPED_TRACE(c.what);
        fs::copy_file("pristine.dll", "Data.dll", fs::copy_options::overwrite_existing);
        c.apply("Data.dll");
        const std::string damaged = c.file ? ziptest::ReadBytes("Data.dll") : std::string();

        const RestoreOutcome outcome = RestoreOf(true, true);
        EXPECT_EQ(outcome.result, RestoreOutcome::Result::RestoredOverDamaged);
        EXPECT_EQ(Query("Data.dll", "PRAGMA quick_check"), (Rows{{"ok"}}));
        EXPECT_TRUE(Content("Data.dll") == expected) << "not the backup's register";
        EXPECT_TRUE(Settings("Data.dll") == (c.settingsReadable ? ownSettings : backupSettings)) << "settings";
        EXPECT_EQ(outcome.settingsFromBackup, !c.settingsReadable);
        EXPECT_TRUE(base::TakeRecordedMessages().empty());
        EXPECT_FALSE(fs::exists("backup.tmp"));
        EXPECT_TRUE(damage::NamesStartingWith(".", "Data.dll.restore").empty());

        const std::vector<std::string> kept = damage::NamesStartingWith(".", "Data.dll.damaged-");
        if (!c.file) {
            EXPECT_TRUE(kept.empty());
            EXPECT_TRUE(outcome.keptAside.empty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1u);
        const std::string& aside = kept[0];
        EXPECT_TRUE(std::regex_match(aside, asideName)) << aside;
        EXPECT_EQ(outcome.keptAside, (folder_->Path() / aside).string());
        EXPECT_TRUE(ziptest::ReadBytes(aside) == damaged) << "the damaged file was not kept as it was";
        struct stat st {};
        ASSERT_EQ(::stat(aside.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        for (const std::string& name : kept)
            fs::remove(name);
    }
}

// The engine's files beside the register, which a restore over it makes
// once on copies of the register: the journal of a write killed half-way
// (hot: the engine plays it back at the next open), and a write-ahead log
// with its index. Each file with its ending, in the order the restore moves them.
using EngineFiles = std::vector<std::pair<std::string, std::string>>;

EngineFiles HotJournal(const std::string& pristine)
{
    fs::copy_file(pristine, "journal.dll", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(damage::LeaveHotJournal("journal.dll"));
    return {{"-journal", "journal.dll-journal"}};
}

EngineFiles WriteAheadLog(const std::string& pristine)
{
    fs::copy_file(pristine, "logged.dll", fs::copy_options::overwrite_existing);
    damage::LeaveWriteAheadLog("logged.dll");
    return {{"-wal", "logged.dll-wal"}, {"-shm", "logged.dll-shm"}};
}

// A damaged register and the engine files beside it.
struct DamagedWithFiles {
    const char* what;
    void (*damage)(const std::string&);
    EngineFiles files;
};

// A damaged register with its bytes, and one whose engine files the engine
// leaves to it, since it cannot open it.
std::vector<DamagedWithFiles> DamagedWithAndWithoutJournal(const EngineFiles& journal)
{
    return {
        {"a page overwritten", damage::OverwritePage, {}},
        {"zero bytes with a hot journal", damage::ZeroBytes, journal},
    };
}

// Engine files left beside an empty or a missing register belong to no
// register a restore puts in its place: a replace moves each aside under the
// kept file's name (made up when there is no file) and names it, and never
// lets the engine play it into the new register.
TEST_F(RestoreMergeTest, TheEngineFilesBesideAnEmptyOrMissingRegisterAreMovedAside)
{
    registerfill::Fill("Data.dll", {2, 5, 2});
    fs::copy_file("Data.dll", "pristine.dll");
    ASSERT_TRUE(Restore(true, true));
    const std::vector<Rows> expected = Content("Data.dll");
    const EngineFiles sets[] = {HotJournal("pristine.dll"), WriteAheadLog("pristine.dll")};
    const std::regex keptName(R"(Data\.dll\.damaged-\d{8}-\d{6}(-\d+)?)");

    // (A register that opens has them played into it by the engine itself, as any start would.)
    const struct {
        const char* what;
        void (*apply)(const std::string&);
        bool file;
    } registers[] = {{"zero bytes", damage::ZeroBytes, true}, {"missing", damage::Missing, false}};
    for (const auto& c : registers) {
        for (const EngineFiles& files : sets) {
            SCOPED_TRACE(std::string(c.what) + files[0].first);
            for (const std::string& name : damage::NamesStartingWith(".", "Data.dll.damaged-"))
                fs::remove(name);
            fs::copy_file("pristine.dll", "Data.dll", fs::copy_options::overwrite_existing);
            c.apply("Data.dll");
            for (const auto& [ending, made] : files)
                fs::copy_file(made, "Data.dll" + ending, fs::copy_options::overwrite_existing);

            const RestoreOutcome outcome = RestoreOf(true, true);
            EXPECT_EQ(outcome.result, RestoreOutcome::Result::RestoredOverDamaged);
            for (const auto& [ending, made] : files)
                EXPECT_FALSE(fs::exists("Data.dll" + ending)) << ending << " left beside the new register";
            EXPECT_EQ(Query("Data.dll", "PRAGMA integrity_check"), (Rows{{"ok"}}));
            EXPECT_TRUE(Content("Data.dll") == expected) << "not the backup's register";

            if (outcome.keptEngineFiles.size() != files.size()) {
                ADD_FAILURE() << outcome.keptEngineFiles.size() << " engine files named";
                continue;
            }
            const std::string& first = outcome.keptEngineFiles[0];
            const std::string kept = first.substr(0, first.size() - files[0].first.size());
            EXPECT_EQ(fs::path(kept).parent_path(), folder_->Path());
            EXPECT_TRUE(std::regex_match(fs::path(kept).filename().string(), keptName)) << kept;
            EXPECT_EQ(outcome.keptAside, c.file ? kept : std::string());
            for (std::size_t i = 0; i < files.size(); ++i) {
                EXPECT_EQ(outcome.keptEngineFiles[i], kept + files[i].first);
                EXPECT_TRUE(ziptest::ReadBytes(kept + files[i].first) == ziptest::ReadBytes(files[i].second))
                    << files[i].first << " not kept as it was";
            }
        }
    }
}

// A register reached through a link (kept on another disk, say) is replaced
// where it really is: the file the link reaches takes the new register and
// the link stays; the damaged bytes are kept beside that file, the engine
// files moved are the ones beside it, and the operator is told where.
TEST_F(RestoreMergeTest, ThroughALinkTheFileItReachesIsReplacedAndKept)
{
    registerfill::Fill("Data.dll", {2, 5, 2});
    fs::copy_file("Data.dll", "pristine.dll");
    ASSERT_TRUE(Restore(true, true));
    const std::vector<Rows> expected = Content("Data.dll");
    const EngineFiles journal = HotJournal("pristine.dll");
    struct OtherDisk {
        std::string path = (fs::temp_directory_path() / "quillane-other-disk-XXXXXX").string();
        ~OtherDisk()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } other;
    ASSERT_NE(::mkdtemp(other.path.data()), nullptr);
    const fs::path real = fs::path(other.path) / "register.db";

    for (const DamagedWithFiles& c : DamagedWithAndWithoutJournal(journal)) {
        SCOPED_TRACE(c.what);
        fs::copy_file("pristine.dll", real, fs::copy_options::overwrite_existing);
        c.damage(real);
        for (const auto& [ending, made] : c.files)
            fs::copy_file(made, real.string() + ending);
        fs::remove("Data.dll");
        fs::create_symlink(real, "Data.dll");
        const std::string damaged = ziptest::ReadBytes(real);

        const RestoreOutcome outcome = RestoreOf(true, true);
        EXPECT_EQ(outcome.result, RestoreOutcome::Result::RestoredOverDamaged);
        ASSERT_TRUE(fs::is_symlink("Data.dll"));
        EXPECT_EQ(fs::read_symlink("Data.dll"), real);
        EXPECT_TRUE(damage::NamesStartingWith(".", "Data.dll.").empty());
        const std::vector<std::string> kept = damage::NamesStartingWith(real.parent_path(), "register.db.");
        ASSERT_EQ(kept.size(), 1 + c.files.size());
        const fs::path aside = real.parent_path() / *std::min_element(kept.begin(), kept.end());
        EXPECT_EQ(outcome.keptAside, fs::canonical(aside).string());
        EXPECT_TRUE(ziptest::ReadBytes(aside) == damaged) << "the damaged bytes were not kept";
        for (const auto& [ending, made] : c.files) {
            EXPECT_FALSE(fs::exists(real.string() + ending));
            EXPECT_TRUE(ziptest::ReadBytes(aside.string() + ending) == ziptest::ReadBytes(made)) << ending;
        }
        EXPECT_EQ(Query("Data.dll", "PRAGMA integrity_check"), (Rows{{"ok"}}));
        EXPECT_TRUE(Content("Data.dll") == expected) << "not the backup's register";
        for (const std::string& name : kept)
            fs::remove(real.parent_path() / name);
    }
}

// Where the file system has no hard links the damaged file is kept as a
// copy. The copy and the engine files moved are on the disk before the new
// register takes the name, and the name's move is on the disk when the
// restore says it is done. Run by root over a register of the clinic's
// account, the new register and the copy stay that account's.
TEST_F(RestoreMergeTest, AKeptCopyIsOnTheDiskBeforeTheNewRegisterTakesTheName)
{
    registerfill::Fill("Data.dll", {2, 5, 2});
    fs::copy_file("Data.dll", "pristine.dll");
    const EngineFiles journal = HotJournal("pristine.dll");
    const bool root = ::geteuid() == 0;
    for (const DamagedWithFiles& c : DamagedWithAndWithoutJournal(journal)) {
        SCOPED_TRACE(c.what);
        fs::copy_file("pristine.dll", "Data.dll", fs::copy_options::overwrite_existing);
        c.damage("Data.dll");
        for (const auto& [ending, made] : c.files)
            fs::copy_file(made, "Data.dll" + ending);
        if (root) {
            ASSERT_EQ(::chown("Data.dll", 4242, 4343), 0);
        }
        ASSERT_EQ(::chmod("Data.dll", 0640), 0);
        const std::string damaged = ziptest::ReadBytes("Data.dll");
        struct stat old {};
        ASSERT_EQ(::stat("Data.dll", &old), 0);

        syncprobe::RefuseLinks(true);
        syncprobe::Start();
        const RestoreOutcome outcome = RestoreOf(true, true);
        const std::vector<syncprobe::FolderSync> syncs = syncprobe::Stop();
        syncprobe::RefuseLinks(false);
        ASSERT_EQ(outcome.result, RestoreOutcome::Result::RestoredOverDamaged);

        const std::string aside = fs::path(outcome.keptAside).filename().string();
        struct stat kept {};
        ASSERT_EQ(::stat(aside.c_str(), &kept), 0);
        EXPECT_NE(kept.st_ino, old.st_ino) << "not a copy";
        EXPECT_TRUE(ziptest::ReadBytes(aside) == damaged);
        struct stat now {};
        ASSERT_EQ(::stat("Data.dll", &now), 0);
        EXPECT_EQ(now.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(now.st_uid, 4242u);
            EXPECT_EQ(now.st_gid, 4343u);
            EXPECT_EQ(kept.st_uid, 4242u);
        }

        // Flushed while the name still held the damaged file: the copy and
        // every moved file are there; flushed last: the name holds the new register.
        const fs::path folder = fs::canonical(folder_->Path());
        const auto here = [&](const syncprobe::FolderSync& sync) { return fs::path(sync.folder) == folder; };
        const auto before = std::find_if(syncs.begin(), syncs.end(), [&](const syncprobe::FolderSync& sync) {
            const auto name = sync.names.find("Data.dll");
            return here(sync) && name != sync.names.end() && name->second == old.st_ino && sync.names.count(aside);
        });
        ASSERT_NE(before, syncs.end()) << "the copy was not flushed before the rename";
        for (const auto& [ending, made] : c.files)
            EXPECT_EQ(before->names.count(aside + ending), 1u) << ending;
        const auto last = std::find_if(syncs.rbegin(), syncs.rend(), here);
        ASSERT_NE(last, syncs.rend());
        EXPECT_EQ(last->names.at("Data.dll"), now.st_ino) << "the rename was not flushed";
        for (const std::string& name : damage::NamesStartingWith(".", "Data.dll.damaged-"))
            fs::remove(name);
    }
}

// A backup written by another program, whose value table lacks its unique
// key and holds two rows for one measurement: the first arrives, alone.
TEST_F(RestoreMergeTest, OfTwoValueRowsForOneMeasurementTheFirstArrives)
{
    Exec("source.dll", "alter table ReportValue01 rename to Keyed");
    Exec("source.dll", "create table ReportValue01 as select * from Keyed");
    Exec("source.dll", "drop table Keyed");
    AddValues("source.dll", "ReportValue01", 1, 3.5); // after the row 1.5 of the same measurement
    fs::copy_file("Data.dll", "pristine.dll");
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        fs::copy_file("pristine.dll", "Data.dll", fs::copy_options::overwrite_existing);
        ASSERT_TRUE(Restore(overwrite, false));
        EXPECT_EQ(Query("Data.dll", "select Value01, Value02 from ReportValue01 where Value01<>7"),
                  (Rows{{"1.5", "2.5"}}));
    }
}

// A merge cannot carry a backup into a damaged register, and a backup of one
// must never take the place of an earlier, sound archive: both refuse and
// change nothing.
TEST_F(RestoreMergeTest, MergeIntoOrBackupOfADamagedRegisterIsRefused)
{
    registerfill::Fill("Data.dll", {2, 5, 2});
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    const std::string archive = ziptest::ReadBytes("Backup.zip");
    fs::copy_file("Data.dll", "pristine.dll");
    for (const damage::Case& c : damage::Cases()) {
        SCOPED_TRACE(c.what);
        fs::copy_file("pristine.dll", "Data.dll", fs::copy_options::overwrite_existing);
        c.apply("Data.dll");
        const std::string damaged = c.file ? ziptest::ReadBytes("Data.dll") : std::string();

        EXPECT_EQ(RestoreOf(false, true).result, RestoreOutcome::Result::RegisterDamaged);
        BackupRefusal refused = BackupRefusal::None;
        EXPECT_FALSE(BackupDatabaseZip("Backup.zip", &refused));
        EXPECT_EQ(refused, c.file ? BackupRefusal::Damaged : BackupRefusal::None);

        EXPECT_EQ(fs::exists("Data.dll"), c.file);
        EXPECT_TRUE(!c.file || ziptest::ReadBytes("Data.dll") == damaged) << "the damaged register changed";
        EXPECT_TRUE(ziptest::ReadBytes("Backup.zip") == archive) << "the earlier archive changed";
        EXPECT_TRUE(damage::NamesStartingWith(".", "Data.dll.").empty());
        EXPECT_FALSE(fs::exists("backup.tmp"));
        EXPECT_TRUE(base::TakeRecordedMessages().empty());
    }
}

// A register held by another connection for longer than a restore waits is
// neither damaged nor replaced: the restore says it is in use.
TEST_F(RestoreMergeTest, ALockedRegisterIsNeverTakenForADamagedOne)
{
    db::Connection holder;
    holder.Open("Data.dll");
    db::Command(holder, "BEGIN EXCLUSIVE").Run();
    const std::string database = ziptest::ReadBytes("Data.dll");
    const RestoreOutcome outcome = RestoreOf(true, false);
    holder.Rollback();
    EXPECT_EQ(outcome.result, RestoreOutcome::Result::Failed);
    EXPECT_EQ(outcome.detail, res::LoadString(61298) + "\r\n(database is locked)");
    EXPECT_TRUE(ziptest::ReadBytes("Data.dll") == database);
    EXPECT_TRUE(damage::NamesStartingWith(".", "Data.dll.").empty());
}

// A register the configured password does not open may be a sound one with
// another password: it is never taken for a damaged one. A merge into it, a
// backup of it and a replace the operator did not agree to are refused; an
// agreed replace keeps it under the name the operator was told.
TEST_F(RestoreMergeTest, ARegisterThePasswordDoesNotOpenIsReplacedOnlyAsAgreed)
{
    registerfill::Fill("Data.dll", {2, 5, 2});
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    const std::string archive = ziptest::ReadBytes("Backup.zip");
    fs::copy_file("Data.dll", "pristine.dll");
    ASSERT_TRUE(Restore(true, true));
    const std::vector<Rows> expected = Content("Data.dll");
    const std::regex asideName(R"(Data\.dll\.unopened-\d{8}-\d{6})");

    for (const damage::Unopenable& c : damage::UnopenableCases()) {
        SCOPED_TRACE(c.what);
        fs::copy_file("pristine.dll", "Data.dll", fs::copy_options::overwrite_existing);
        c.apply("Data.dll");
        const std::string before = ziptest::ReadBytes("Data.dll");
        EXPECT_TRUE(RegisterUnopenable());

        EXPECT_EQ(RestoreOf(false, true).result, RestoreOutcome::Result::RegisterUnopenable);
        EXPECT_EQ(RestoreOf(true, true).result, RestoreOutcome::Result::RegisterUnopenable);
        BackupRefusal refused = BackupRefusal::None;
        EXPECT_FALSE(BackupDatabaseZip("Backup.zip", &refused));
        EXPECT_EQ(refused, BackupRefusal::Unopenable);
        EXPECT_TRUE(ziptest::ReadBytes("Data.dll") == before) << "the register changed";
        EXPECT_TRUE(ziptest::ReadBytes("Backup.zip") == archive) << "the earlier archive changed";
        EXPECT_TRUE(damage::NamesStartingWith(".", "Data.dll.").empty());

        const std::string keepAs = UnopenableAsideName();
        EXPECT_TRUE(std::regex_match(keepAs, asideName)) << keepAs;
        fs::copy_file("source.dll", "backup.tmp", fs::copy_options::overwrite_existing);
        const RestoreOutcome outcome = RestoreMerge("backup.tmp", true, true, keepAs);
        EXPECT_EQ(outcome.result, RestoreOutcome::Result::RestoredOverUnopenable);
        EXPECT_TRUE(outcome);
        EXPECT_FALSE(RegisterUnopenable());
        EXPECT_TRUE(Content("Data.dll") == expected) << "not the backup's register";
        EXPECT_TRUE(outcome.settingsFromBackup);
        EXPECT_EQ(outcome.keptAside, (folder_->Path() / keepAs).string());
        EXPECT_TRUE(ziptest::ReadBytes(keepAs) == before) << "the register was not kept as it was";
        struct stat st {};
        ASSERT_EQ(::stat(keepAs.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(damage::NamesStartingWith(".", "Data.dll."), std::vector<std::string>{keepAs});
        EXPECT_FALSE(fs::exists("backup.tmp"));
        EXPECT_TRUE(base::TakeRecordedMessages().empty());
        fs::remove(keepAs);
    }
}

// While another run holds the data folder, a restore changes nothing; a run
// that ended, however, holds nothing.
TEST_F(RestoreMergeTest, ARestoreRefusesWhileAnotherRunHoldsTheDataFolder)
{
    const std::string database = ziptest::ReadBytes("Data.dll");
    ChildRun other([] {
        static const base::FolderLock lock("."); // held until the child ends
        return lock.held() ? std::string("held") : std::string("not held");
    });
    ASSERT_EQ(other.result(), "held");
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        const RestoreOutcome outcome = RestoreOf(overwrite, true);
        EXPECT_EQ(outcome.result, RestoreOutcome::Result::Failed);
        EXPECT_EQ(outcome.detail, res::LoadString(61325));
        EXPECT_TRUE(ziptest::ReadBytes("Data.dll") == database);
        EXPECT_TRUE(damage::NamesStartingWith(".", "Data.dll.").empty());
        EXPECT_FALSE(fs::exists("backup.tmp"));
    }
    other.Kill(); // as a crash ends it
    EXPECT_TRUE(Restore(true, true));
}

// An extraction that fails tells whether it could not write its file (the
// backup may be sound) or the archive itself was at fault. Each runs in a
// child process, where a size limit on every file it writes stands for a
// full temporary folder.
TEST_F(RestoreMergeTest, ExtractionTellsAnUnwritableTemporaryFolderFromABadArchive)
{
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    ziptest::WriteBytes("bad.zip", "not a zip archive");
    fs::create_directory("temp");
    struct Case {
        const char* what;
        const char* zip;
        const char* target;
        rlim_t sizeLimit; // 0: none
        bool extracted;
        bool unwritable;
    };
    const Case cases[] = {
        {"sound", "Backup.zip", "temp/data.tmp", 0, true, false},
        {"no temporary folder could be made", "Backup.zip", "", 0, false, true},
        {"temporary folder gone", "Backup.zip", "gone/data.tmp", 0, false, true},
        {"temporary folder full", "Backup.zip", "temp/data.tmp", 16 * 1024, false, true},
        {"not an archive", "bad.zip", "temp/data.tmp", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (c.sizeLimit != 0) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{c.sizeLimit, c.sizeLimit};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    ::_exit(4);
            }
            bool unwritable = false;
            const bool extracted = RestoreDatabaseZip(c.zip, c.target, kMaxRestoreBytes, &unwritable);
            ::_exit((extracted ? 1 : 0) | (unwritable ? 2 : 0));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        ASSERT_EQ(code & 4, 0) << "the size limit could not be set";
        EXPECT_EQ((code & 1) != 0, c.extracted);
        EXPECT_EQ((code & 2) != 0, c.unwritable);
        fs::remove("temp/data.tmp");
    }
}

// Every row of every table, and the engine's own check of the file.
std::vector<Rows> WholeRegister(const std::string& file)
{
    std::vector<Rows> all{Query(file, "PRAGMA integrity_check")};
    for (const char* table : {"GroupList", "Examer", "MeasData", "SetValue", "ReportList", "Product", "ReportValueAll"})
        all.push_back(Query(file, std::string("select * from ") + table));
    for (const std::string& table : registerfill::ValueTables())
        all.push_back(Query(file, "select * from " + table));
    return all;
}

// Runs the restore of "backup.tmp" into "Data.dll" of the current folder in
// a child process whose files have only `room` bytes left to grow into: on a
// small file system of its own (a tmpfs in a private mount namespace, where
// the system allows one) or else under a limit on the size of every file it
// writes. The database, with any journal the engine left, is then back in
// the current folder. The child's code: bit 0 set when the restore reported
// success, bit 1 when the full disk could not be set up, bit 2 when the tmpfs
// was used.
int RestoreOnFullDisk(std::size_t room, bool overwrite)
{
    const pid_t pid = ::fork();
    if (pid != 0) {
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return 2;
        return WEXITSTATUS(status);
    }
    // The child: no test assertions here, only its exit code.
    const fs::path here = fs::current_path();
    const fs::path disk = here / "disk";
    std::error_code ec;
    fs::create_directory(disk, ec);
    const bool tmpfs = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64m") == 0;
    if (tmpfs) {
        fs::copy_file(here / "Data.dll", disk / "Data.dll", ec);
        // Fill the rest of the file system, then give back `room` bytes of it.
        const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string block(64 * 1024, 'f');
        off_t filled = 0;
        for (ssize_t n; filler >= 0 && (n = ::write(filler, block.data(), block.size())) > 0;)
            filled += n;
        if (ec || filler < 0 || filled < static_cast<off_t>(room) || ::ftruncate(filler, filled - static_cast<off_t>(room)) != 0 ||
            ::close(filler) != 0 || ::chdir(disk.c_str()) != 0)
            ::_exit(2);
    } else {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = room;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
    }
    const bool restored = static_cast<bool>(RestoreMerge((here / "backup.tmp").string(), overwrite, false));
    if (tmpfs) {
        if (::chdir(here.c_str()) != 0)
            ::_exit(2);
        fs::copy_file(disk / "Data.dll", "Data.dll", fs::copy_options::overwrite_existing, ec);
        if (!ec && fs::exists(disk / "Data.dll-journal"))
            fs::copy_file(disk / "Data.dll-journal", "Data.dll-journal", fs::copy_options::overwrite_existing, ec);
        if (ec)
            ::_exit(2);
    }
    ::_exit((restored ? 1 : 0) | (tmpfs ? 4 : 0));
}

// A disk that fills up part-way through a restore: the restore reports the
// failure, and the register is the same, row for row. The register is large
// enough that emptying its tables in replace mode needs room for the journal.
TEST(RestoreOnFullDisk, FailsAndLeavesTheRegisterRowForRow)
{
    ::unsetenv("QUILLANE_DB_PASSWORD");
    DataFolder folder;
    registerfill::Fill("Data.dll", {4, 10, 5}); // 200 measurements, 8,200 value rows
    fs::copy_file("Data.dll", "source.dll");
    registerfill::Fill("source.dll", {1, 2, 1});
    fs::copy_file("Data.dll", "pristine.dll");
    const std::vector<Rows> before = WholeRegister("Data.dll");
    ASSERT_EQ(before[0], (Rows{{"ok"}}));
    const std::size_t size = fs::file_size("Data.dll");
    ASSERT_GT(size, 1024u * 1024u);

    struct Case {
        const char* what;
        bool overwrite;
        std::size_t room;
    };
    const Case cases[] = {
        {"replace, almost no room", true, 8 * 1024},
        {"replace, room for part of the deletes", true, size / 4},
        {"replace, room for most of the deletes", true, size * 3 / 4},
        {"merge, no room for the new rows", false, 64 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file("pristine.dll", "Data.dll", fs::copy_options::overwrite_existing);
        fs::copy_file("source.dll", "backup.tmp", fs::copy_options::overwrite_existing);
        const int code = RestoreOnFullDisk(c.room, c.overwrite);
        ASSERT_EQ(code & 2, 0) << "the full disk could not be set up";
        std::cout << "[          ] " << c.what << ": " << ((code & 4) ? "tmpfs" : "file-size limit") << "\n";
        EXPECT_EQ(code & 1, 0) << "a restore that could not be written reported success";
        EXPECT_FALSE(fs::exists("backup.tmp"));
        EXPECT_TRUE(WholeRegister("Data.dll") == before) << "the register changed";
    }

    // With room the same restore goes through.
    fs::copy_file("pristine.dll", "Data.dll", fs::copy_options::overwrite_existing);
    fs::copy_file("source.dll", "backup.tmp", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(RestoreMerge("backup.tmp", true, false));
    EXPECT_EQ(Query("Data.dll", "select count(*) from MeasData"), (Rows{{"202"}}));
}

} // namespace
