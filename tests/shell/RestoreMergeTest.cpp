#include "app/shell/CAdoDatabase.h"
#include "app/shell/RestoreMerge.h"
#include "platform/base/Messages.h"
#include "tests/platform/DbTestSupport.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

    bool Restore(bool overwrite, bool mergeSameName)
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
    };
    fs::copy_file("Data.dll", "pristine.dll");
    const Register before = Read("Data.dll");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file("source.dll", "backup.tmp", fs::copy_options::overwrite_existing);
        c.prepare();
        base::TakeRecordedMessages();
        EXPECT_FALSE(RestoreMerge("backup.tmp", true, false));
        EXPECT_TRUE(base::TakeRecordedMessages().empty());
        EXPECT_FALSE(fs::exists("backup.tmp"));
        EXPECT_EQ(Read("Data.dll"), before);
    }
}

} // namespace
