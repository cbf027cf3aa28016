/*
 * Tests CAdoDatabase against a fresh copy of the shipped database file. They cover the table
 * layout, the shipped settings, reports and advice, and the SQL the register, report, settings and
 * restore pages issue. They also cover error messages, opening rules, transactions and use from
 * several threads. The ShippedDb fixture copies the file into a temporary folder before each test
 * and empties the recorded-message store, so every test starts from the shipped contents and sees
 * only its own messages. Its helpers Rows and Add each use their own CAdoDatabase, so they read or
 * write on a separate connection from the one a test holds.
 */
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "tests/platform/DbTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <unistd.h>

using db::Variant;

namespace {

// Text expected as the first line of the message shown whenever a connection cannot be made; the
// failure and opening tests compare against it.
const std::string kConnectError = "データベース接続エラー!";

// Takes every message recorded so far and keeps only its text. The store is emptied by each call,
// so a later check counts only messages raised after this one.
std::vector<std::string> Messages()
{
    std::vector<std::string> texts;
    for (const auto& m : base::TakeRecordedMessages())
        texts.push_back(m.text);
    return texts;
}

// A copy of the shipped file in a fresh folder.
class ShippedDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default password is set for the temporary folder before the shipped file is copied
        // into it.
        dbtest::UseDefaultPassword(dir_.path());
        file_ = dbtest::CopyShippedFile(dir_.path()).string();
        // Drops any messages left from the copy so that tests counting messages start from zero.
        base::TakeRecordedMessages();
    }

    // Prints the recorded messages when the open fails. ASSERT_TRUE inside a helper only leaves
    // the helper, so the calling test carries on after a failed open.
    void Open(CAdoDatabase& db) { ASSERT_TRUE(db.Open(file_)) << ::testing::PrintToString(Messages()); }

    // Rows of a query, each column as text.
    std::vector<std::vector<std::string>> Rows(const std::string& sql, const std::vector<Variant>& params = {})
    {
        // A new object per call means the query runs on a separate connection and sees only rows
        // already stored by others.
        CAdoDatabase db;
        Open(db);
        EXPECT_TRUE(db.OpenRecordset(sql, params)) << sql << ::testing::PrintToString(Messages());
        return dbtest::RowsAsText(*db.m_pRecordset);
    }

    // Adds a row through the recordset, as the editors do, and returns its identity.
    std::int64_t Add(const std::string& table, const std::vector<std::pair<std::string, Variant>>& values)
    {
        CAdoDatabase db;
        Open(db);
        // The recordset over the whole table is only a vehicle for AddNew; nothing is read from
        // it.
        EXPECT_TRUE(db.OpenRecordset("SELECT * FROM " + table));
        db.m_pRecordset->AddNew();
        for (const auto& [column, value] : values)
            db.m_pRecordset->PutCollect(column, value);
        // Update stores the row. The recordset is then closed before the identity query reuses the
        // same object.
        db.m_pRecordset->Update();
        db.m_pRecordset->Close();
        // The identity is asked for on the same object that stored the row, so it is the identity
        // that row received.
        EXPECT_TRUE(db.OpenRecordset("select @@IDENTITY"));
        return db.m_pRecordset->GetCollect(0).ToInt();
    }

    std::int64_t AddExaminee(std::int64_t group, const std::string& name, bool male)
    {
        // Height, Weight and the phone numbers go in as text so the tests can check that they come
        // back exactly as written. Sex goes in as 1 or 0 and reads back as a Yes/No value.
        return Add("Examer", {{"GroupID", Variant::Integer(group)}, {"Name", Variant::Text(name)},
                              {"Sex", Variant::Integer(male ? 1 : 0)}, {"Birthday", Variant::Double(29221.0)},
                              {"Height", Variant::Text("170.0")}, {"Weight", Variant::Text("65")},
                              {"Telephone", Variant::Text("0312345678")}, {"Mobile", Variant::Text("09011112222")},
                              {"BzY", Variant::Integer(1980)}, {"BzM", Variant::Integer(1)}, {"BzHW", Variant::Text("QP")}});
    }

    std::int64_t AddMeasurement(std::int64_t examinee, double date)
    {
        // MeasValue and the body figures are text; MeasDate is the day number passed in, with the
        // fractional part as the time of day.
        return Add("MeasData", {{"MeasDate", Variant::Double(date)}, {"ExamerID", Variant::Integer(examinee)},
                                {"MeasValue", Variant::Text("1-2-3-")}, {"Height", Variant::Text("170.0")},
                                {"Weight", Variant::Text("65")}});
    }

    // Owns the temporary folder that holds the copy for the length of one test; file_ is the
    // copy's path as text.
    dbtest::TempDir dir_;
    std::string file_;
};

} // namespace

TEST_F(ShippedDb, TablesKeepTheirColumnPositionsAndTypes)
{
    CAdoDatabase db;
    Open(db);
    // The reference is taken before any query, and it stays valid across the OpenRecordset calls
    // that follow, which reuse the same recordset object.
    auto& rs = *db.m_pRecordset;
    ASSERT_TRUE(db.OpenRecordset("select * from Examer"));
    EXPECT_EQ(rs.FieldName(0), "ExamerID");
    EXPECT_EQ(rs.FieldName(1), "GroupID");
    ASSERT_TRUE(db.OpenRecordset("select * from MeasData"));
    EXPECT_EQ(rs.FieldName(0), "MeasID");
    EXPECT_EQ(rs.FieldName(2), "ExamerID");
    EXPECT_EQ(rs.FieldCount(), 6);

    // Number of value columns in each of ReportValue01 to ReportValue40, indexed by system number
    // minus one; the loop below reads it only for those tables.
    const int items[40] = {15, 5, 5, 5, 3, 4, 4, 5, 4, 5, 5, 3, 5, 4, 19, 3, 3, 9, 10, 7,
                           9, 5, 10, 10, 5, 8, 8, 13, 6, 5, 14, 4, 4, 4, 16, 7, 7, 4, 4, 4};
    // Runs 41 times: t from 1 to 40 checks systems 1 to 40, and t = 41 stands for system 99.
    for (int t = 1; t <= 41; ++t) {
        const int system = t == 41 ? 99 : t;
        // For example, t = 5 gives "ReportValue05", t = 12 gives "ReportValue12" and t = 41 gives
        // "ReportValue99".
        const std::string table = (system < 10 ? "ReportValue0" : "ReportValue") + std::to_string(system);
        ASSERT_TRUE(db.OpenRecordset("select * from " + table)) << table;
        // System 99 is expected to have 28 value columns and system 9 to have 5; every other
        // system takes its count from items. Column 0 is MeasID, so the field count is one more.
        const int values = system == 99 ? 28 : system == 9 ? 5 : items[t - 1];
        ASSERT_EQ(rs.FieldCount(), values + 1) << table;
        EXPECT_EQ(rs.FieldName(0), "MeasID");
        // Value column names carry two digits: i = 3 gives "Value03" and i = 15 gives "Value15".
        for (int i = 1; i <= values; ++i)
            EXPECT_EQ(rs.FieldName(i), (i < 10 ? "Value0" : "Value") + std::to_string(i)) << table;
    }

    // Texts stay as written; numbers, Yes/No values and dates read as such.
    const std::int64_t examinee = AddExaminee(1, "型", true);
    ASSERT_TRUE(db.OpenRecordset("SELECT * FROM Examer WHERE ExamerID=?", {Variant::Integer(examinee)}));
    EXPECT_EQ(rs.GetCollect("Height"), Variant::Text("170.0"));
    EXPECT_EQ(rs.GetCollect("Telephone"), Variant::Text("0312345678"));
    // Sex was written as the integer 1 and reads back as a Yes/No true; Birthday was written as a
    // double and reads back as a date.
    EXPECT_EQ(rs.GetCollect("Sex"), Variant::Bool(true));
    EXPECT_EQ(rs.GetCollect("Birthday"), Variant::Date(29221.0));
    EXPECT_EQ(rs.GetCollect("BzY"), Variant::Integer(1980));
    // Remark is never written by AddExaminee, so it stays null.
    EXPECT_TRUE(rs.GetCollect("Remark").IsNull());
    ASSERT_TRUE(db.Execute("insert into ReportValue09 (MeasID, Value01, Value02) values (1, ?, ?)",
                           {Variant::Text("0.10"), Variant::Double(20.0)}));
    ASSERT_TRUE(db.OpenRecordset("select * from ReportValue09 where MeasID=1"));
    EXPECT_EQ(rs.GetCollect("Value01"), Variant::Text("0.10"));
    ASSERT_TRUE(db.Execute("insert into ReportValue01 (MeasID, Value01) values (1, 7)"));
    ASSERT_TRUE(db.OpenRecordset("select * from ReportValue01 where MeasID=1"));
    EXPECT_EQ(rs.GetCollect(1), Variant::Double(7.0));
}

TEST_F(ShippedDb, ComesWithItsSettingsReportsAndAdvice)
{
    // SetValue must hold exactly one row; the settings updates later in the file change every row
    // without a WHERE clause.
    const auto settings = Rows("select * from SetValue");
    ASSERT_EQ(settings.size(), 1u);
    CAdoDatabase db;
    Open(db);
    ASSERT_TRUE(db.OpenRecordset("select MachineLM, IfCanChu from SetValue"));
    const auto sensitivity = db.m_pRecordset->GetCollect("MachineLM").ToInt();
    // The shipped sensitivity must lie between 10 and 30 inclusive.
    EXPECT_GE(sensitivity, 10);
    EXPECT_LE(sensitivity, 30);
    EXPECT_EQ(db.m_pRecordset->GetCollect("IfCanChu").type(), Variant::Type::Bool);

    // All 43 reports come back sorted by ReportNo: 40 system reports, then R80, R81 and R99.
    const auto reports = Rows("select ReportNo, Sex, IfShow_M, IfShow_F, IfShow_C, ReportName from ReportList order by ReportNo");
    ASSERT_EQ(reports.size(), 43u);
    for (std::size_t i = 0; i < 43; ++i) {
        // i = 0 gives "R01", i = 8 gives "R09", i = 9 gives "R10" and i = 39 gives "R40". The last
        // three indexes map to "R80", "R81" and "R99".
        const std::string no = i < 40 ? (i < 9 ? "R0" : "R") + std::to_string(i + 1) : i == 40 ? "R80" : i == 41 ? "R81" : "R99";
        const auto& r = reports[i];
        EXPECT_EQ(r[0], no);
        // Sex must be one of the letters M, F, A, C or P.
        ASSERT_NE(std::string("MFACP").find(r[1]), std::string::npos) << no;
        // Yes/No flags read as "-1" or "0". Men see reports marked A, M or P, women those marked
        // A, F or P, and children those marked C or P.
        EXPECT_EQ(r[2], std::string("AMP").find(r[1]) != std::string::npos ? "-1" : "0") << no;
        EXPECT_EQ(r[3], std::string("AFP").find(r[1]) != std::string::npos ? "-1" : "0") << no;
        EXPECT_EQ(r[4], std::string("CP").find(r[1]) != std::string::npos ? "-1" : "0") << no;
        EXPECT_FALSE(r[5].empty());
        EXPECT_EQ(r[5].find('/'), std::string::npos) << "names become file names";
    }

    // Every system report has one advice row of each type.
    const auto advice = Rows("select ReportNo, count(*) as cnt from Product where ReportNo<'R80' and Suggest<>'' group by ReportNo");
    ASSERT_EQ(advice.size(), 40u);
    for (const auto& a : advice)
        EXPECT_EQ(a[1], "2") << a[0];
    EXPECT_EQ(Rows("SELECT * FROM Product WHERE Type='B' ORDER BY ReportNo").size(), 40u);
    EXPECT_EQ(Rows("SELECT * FROM Product WHERE Type='A' ORDER BY ReportNo").size(), 40u);
}

TEST_F(ShippedDb, RegisterStatementsWork)
{
    // Groups and examinees as the editors add them.
    CAdoDatabase db;
    Open(db);
    auto& rs = *db.m_pRecordset;
    ASSERT_TRUE(db.OpenRecordset("SELECT * FROM GroupList"));
    rs.AddNew();
    rs.PutCollect("Name", Variant::Text("一組"));
    rs.PutCollect("Description", Variant::Text(""));
    rs.Update();
    rs.Close();
    // The identity is aliased so it can be read by name.
    ASSERT_TRUE(db.OpenRecordset("select @@IDENTITY as GroupID"));
    const std::int64_t group = rs.GetCollect("GroupID").ToInt();
    EXPECT_GT(group, 0);

    const std::int64_t taro = AddExaminee(group, "山田太郎", true);
    const std::int64_t hanako = AddExaminee(group, "山田花子", false);
    const std::int64_t m1 = AddMeasurement(taro, 45000.5);
    const std::int64_t m2 = AddMeasurement(taro, 45001.5);
    AddMeasurement(hanako, 45002.5);

    // List page.
    EXPECT_EQ(Rows("SELECT * FROM GroupList ORDER BY GroupID").size(), 1u);
    // Both examinees were added to the new group, so the group filter yields two rows.
    EXPECT_EQ(Rows("SELECT * FROM Examer WHERE GroupID=? ORDER BY ExamerID", {Variant::Integer(group)}).size(), 2u);
    EXPECT_EQ(Rows("SELECT * FROM GroupList WHERE GroupID=?", {Variant::Integer(group)}).size(), 1u);

    // Record page: newest first, with the examinee's columns.
    const auto records = Rows("SELECT m.MeasID,m.MeasDate,m.Height,m.Weight,e.Name,e.Birthday,e.Sex FROM MeasData AS m LEFT JOIN "
                              "Examer AS e ON m.ExamerID=e.ExamerID WHERE e.ExamerID=? ORDER BY m.MeasID DESC",
                              {Variant::Integer(taro)});
    ASSERT_EQ(records.size(), 2u);
    // Descending MeasID puts m2, the later measurement, first.
    EXPECT_EQ(records[0][0], std::to_string(m2));
    EXPECT_EQ(records[0][1], "2023/03/16 12:00:00");
    EXPECT_EQ(records[0][4], "山田太郎");
    // Taro's Sex was written as 1 and reads as the Yes/No text "-1".
    EXPECT_EQ(records[0][6], "-1");

    // Search: like with %, Yes/No tested with -1, height compared as typed.
    const std::string search = "select * from Examer where ExamerID<>0 and Name like ? and Sex=? and Height=? order by ExamerID desc";
    // Sex = -1 matches only Taro and Sex = 0 only Hanako. Height is stored as text, so "170" does
    // not match the stored "170.0" and the third search finds nothing.
    EXPECT_EQ(Rows(search, {Variant::Text("%山田%"), Variant::Integer(-1), Variant::Text("170.0")}).size(), 1u);
    EXPECT_EQ(Rows(search, {Variant::Text("%山田%"), Variant::Integer(0), Variant::Text("170.0")}).size(), 1u);
    EXPECT_EQ(Rows(search, {Variant::Text("%山田%"), Variant::Integer(-1), Variant::Text("170")}).size(), 0u);
    // Both examinees share the mobile number, so both match.
    EXPECT_EQ(Rows("select * from Examer where Mobile like ?", {Variant::Text("%1111%")}).size(), 2u);

    // Scan page reads; mail hand-off join.
    EXPECT_EQ(Rows("SELECT Sex FROM Examer WHERE ExamerID=?", {Variant::Integer(taro)})[0][0], "-1");
    EXPECT_EQ(Rows("SELECT Height,Weight FROM Examer WHERE ExamerID=?", {Variant::Integer(taro)})[0][0], "170.0");
    EXPECT_EQ(Rows("SELECT e.Email FROM MeasData md LEFT JOIN Examer e ON md.ExamerID=e.ExamerID WHERE md.MeasID=?",
                   {Variant::Integer(m1)}).size(), 1u);

    // Deleting ticked records, then the examinee with the rest, then the group.
    ASSERT_TRUE(db.Execute("delete * from MeasData where MeasID in (?,?)", {Variant::Integer(m1), Variant::Integer(m2)}));
    EXPECT_EQ(Rows("select * from MeasData where ExamerID=?", {Variant::Integer(taro)}).size(), 0u);
    ASSERT_TRUE(db.Execute("delete from MeasData where ExamerID=?", {Variant::Integer(hanako)}));
    ASSERT_TRUE(db.Execute("delete from Examer where ExamerID=?", {Variant::Integer(hanako)}));
    ASSERT_TRUE(db.Execute("delete from GroupList where GroupID=?", {Variant::Integer(group)}));
    EXPECT_EQ(Rows("select * from MeasData").size(), 0u);
    // Taro is the only examinee not deleted, so one row remains.
    EXPECT_EQ(Rows("select * from Examer").size(), 1u);
}

TEST_F(ShippedDb, ReportStatementsWork)
{
    const std::int64_t examinee = AddExaminee(1, "佐藤", true);
    const std::int64_t first = AddMeasurement(examinee, 45000.5);
    const std::int64_t second = AddMeasurement(examinee, 45010.5);
    CAdoDatabase db;
    Open(db);
    auto& rs = *db.m_pRecordset;

    // Report header.
    ASSERT_TRUE(db.OpenRecordset("SELECT md.ExamerID,md.MeasDate,md.Height,md.Weight,e.Name,e.Sex,e.Birthday,e.Result,e.BzHW FROM "
                                 "MeasData md LEFT JOIN Examer e ON md.ExamerID=e.ExamerID WHERE md.MeasID=?",
                                 {Variant::Integer(second)}));
    EXPECT_EQ(rs.GetCollect("MeasDate"), Variant::Date(45010.5));
    EXPECT_EQ(rs.GetCollect("Sex"), Variant::Bool(true));

    // Values of a system: the latest earlier row with its date, through a join and top 1.
    ASSERT_TRUE(db.Execute("insert into ReportValue01 (MeasID, Value01) values (?, 50.5)", {Variant::Integer(first)}));
    // The join to MeasData lets the query filter by examinee, and descending MeasID picks the
    // highest one that has a value row. Only the first measurement has a row here, so its date
    // comes back.
    const std::string latest = "select top 1 rv.*,md.MeasDate from ReportValue01 rv left join MeasData md on rv.MeasID=md.MeasID "
                               "where md.ExamerID=? order by rv.MeasID desc";
    ASSERT_TRUE(db.OpenRecordset(latest, {Variant::Integer(examinee)}));
    EXPECT_EQ(rs.RecordCount(), 1u);
    EXPECT_EQ(rs.GetCollect(1), Variant::Double(50.5));
    EXPECT_EQ(rs.GetCollect("MeasDate"), Variant::Date(45000.5));
    ASSERT_TRUE(db.OpenRecordset("select top 1 rv.* from ReportValue99 rv left join MeasData md on rv.MeasID=md.MeasID "
                                 "where md.ExamerID=? order by rv.MeasID desc",
                                 {Variant::Integer(examinee)}));
    // No ReportValue99 row exists for this examinee, so the top 1 query returns an empty
    // recordset.
    EXPECT_TRUE(rs.IsEOF());

    // Report lists by the examinee's show column (a Yes/No tested "<0").
    EXPECT_EQ(Rows("select * from ReportList order by ReportNo").size(), 43u);
    const auto men = Rows("SELECT * FROM ReportList WHERE IfShow_M<0 ORDER BY ShowOrder");
    const auto menSystems = Rows("SELECT * FROM ReportList WHERE IfShow_M<0 AND ReportNo<'R80' ORDER BY ShowOrder");
    // The three reports from R80 up are all shown to men, on top of the system reports.
    EXPECT_EQ(men.size(), menSystems.size() + 3);
    EXPECT_EQ(Rows("select ReportName from ReportList where IfShow_F<0 and ReportNo<'R80' order by ShowOrder").size(),
              Rows("select * from ReportList where (Sex='A' or Sex='F' or Sex='P') and ReportNo<'R80'").size());
    EXPECT_EQ(Rows("SELECT ReportName FROM ReportList WHERE ReportNo='R99'").size(), 1u);

    // Settings of which report shows: "1" written, -1 stored, "<0" and "=-1" find it.
    ASSERT_TRUE(db.Execute("update ReportList set IfShow_C=0 where ReportNo<>'R01'"));
    // Writing 1 into a Yes/No column stores -1, as the next checks show.
    ASSERT_TRUE(db.Execute("update ReportList set IfShow_C=1 where ReportNo='R01'"));
    const auto children = Rows("SELECT ReportNo, IfShow_C FROM ReportList WHERE IfShow_C<0 ORDER BY ShowOrder");
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0][1], "-1");
    EXPECT_EQ(Rows("SELECT * FROM ReportList WHERE IfShow_C=-1").size(), 1u);
    EXPECT_EQ(Rows("SELECT * FROM ReportList WHERE Sex='C' or Sex='P' ORDER BY ShowOrder ASC").size(),
              Rows("SELECT * FROM ReportList WHERE Sex IN ('C','P')").size());

    // Summary rows and the summaries' join.
    ASSERT_TRUE(db.Execute("delete from ReportValueAll where MeasID=?", {Variant::Integer(second)}));
    ASSERT_TRUE(db.OpenRecordset("select * from ReportValueAll"));
    // Adds three rows through one open recordset: two of Type B and one of Type A, so the Type B
    // count is expected to be 2.
    for (const char* type : {"B", "B", "A"}) {
        rs.AddNew();
        rs.PutCollect("MeasID", Variant::Integer(second));
        rs.PutCollect("ReportNo", Variant::Text("R01"));
        rs.PutCollect("System", Variant::Text("心臓・脳血管"));
        rs.PutCollect("Item", Variant::Text("血液粘稠度"));
        rs.PutCollect("ValueRange", Variant::Text("48.264 - 65.371"));
        rs.PutCollect("Value", Variant::Double(70.1));
        rs.PutCollect("ValueResult", Variant::Text("軽度"));
        rs.PutCollect("Type", Variant::Text(type));
        rs.Update();
    }
    ASSERT_TRUE(db.OpenRecordset("select count(*) as cnt from ReportValueAll where ReportNo=? and Type='B' and MeasID=?",
                                 {Variant::Text("R01"), Variant::Integer(second)}));
    EXPECT_EQ(rs.GetCollect("cnt"), Variant::Integer(2));
    EXPECT_EQ(Rows("select * from ReportValueAll where System=? and Type='B' and MeasID=?",
                   {Variant::Text("心臓・脳血管"), Variant::Integer(second)}).size(), 2u);
    // Joining each system report shown to men with its Type B advice yields one row per report,
    // since every system report has one Type B row.
    const auto summary = Rows("select r.ReportNo,r.ReportName,p.Suggest from ReportList r left join Product p on "
                              "r.ReportNo=p.ReportNo where r.IfShow_M<0 and r.ReportNo<'R80' and p.Type='B' order by r.ShowOrder");
    EXPECT_EQ(summary.size(), menSystems.size());
    EXPECT_EQ(summary[0][0], "R01");
    EXPECT_FALSE(summary[0][2].empty());
}

TEST_F(ShippedDb, SettingsStatementsWork)
{
    CAdoDatabase db;
    Open(db);
    auto& rs = *db.m_pRecordset;
    // No WHERE clause is needed, since SetValue has a single row.
    ASSERT_TRUE(db.Execute("update SetValue set MachineLM=?", {Variant::Integer(25)}));
    ASSERT_TRUE(db.Execute("update SetValue set IfProg=?,ReportStandard=?,ReportShuoMing=?,IfCanChu=?",
                           {Variant::Integer(0), Variant::Integer(1), Variant::Integer(0), Variant::Integer(1)}));
    ASSERT_TRUE(db.OpenRecordset("select * from SetValue"));
    EXPECT_EQ(rs.GetCollect("MachineLM"), Variant::Integer(25));
    EXPECT_EQ(rs.GetCollect("IfProg"), Variant::Bool(false));
    // A Yes/No written as 1 reads back as -1.
    EXPECT_EQ(rs.GetCollect("ReportStandard").ToInt(), -1);
    EXPECT_EQ(rs.GetCollect("IfCanChu").ToInt(), -1);

    // Page header and footer through the first row.
    rs.PutCollect("PageHead", Variant::Text("&b見出し&b"));
    rs.PutCollect("PageFoot", Variant::Text("&b右"));
    rs.Update();
    ASSERT_TRUE(db.OpenRecordset("select PageHead,PageFoot from SetValue"));
    EXPECT_EQ(rs.GetCollect("PageHead").ToString(), "&b見出し&b");

    // Advice editor: the row's Suggest, with quotes and line breaks as typed.
    const std::string advice = "It's \"good\";\r\n改行も -- そのまま";
    ASSERT_TRUE(db.OpenRecordset("select * from Product where ReportNo=? and Type='B'", {Variant::Text("R05")}));
    rs.PutCollect("Suggest", Variant::Text(advice));
    rs.Update();
    ASSERT_TRUE(db.OpenRecordset("select * from Product where ReportNo=? and Type='A'", {Variant::Text("R99")}));
    // R99 has no Type A advice, so the recordset is empty and writing to it throws.
    EXPECT_THROW(rs.PutCollect("Suggest", Variant::Text("x")), db::Error); // no such row: the caller shows the error
    EXPECT_EQ(Rows("select Suggest from Product where ReportNo='R05' and Type='B'")[0][0], advice);
    // 40 Type A rows and 40 Type B rows; the failed write added nothing.
    EXPECT_EQ(Rows("select * from Product").size(), 80u);
}

TEST_F(ShippedDb, RestoreStatementsWork)
{
    CAdoDatabase db;
    Open(db);
    auto& rs = *db.m_pRecordset;
    // top 1 with ORDER BY GroupID picks the lowest id among groups that share a name.
    const std::string group = "select top 1 GroupID from GroupList where Name=? order by GroupID";
    ASSERT_TRUE(db.OpenRecordset(group, {Variant::Text("班")}));
    EXPECT_TRUE(rs.IsEOF());
    rs.Close();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(db.Execute("insert into GroupList(Name,Description) values(?,?)", {Variant::Text("班"), Variant::Text("d")}));
        ASSERT_TRUE(db.OpenRecordset("select @@IDENTITY"));
        // GroupList starts empty in the shipped file, so the two inserts receive identities 1 and
        // 2.
        EXPECT_EQ(rs.GetCollect(0).ToString(), std::to_string(i + 1));
    }
    ASSERT_TRUE(db.OpenRecordset(group, {Variant::Text("班")}));
    EXPECT_EQ(rs.RecordCount(), 1u);
    EXPECT_EQ(rs.GetCollect(0), Variant::Integer(1)); // the lowest of two groups with one name

    // An examinee copied by position, with ids carried as text.
    const std::int64_t source = AddExaminee(1, "鈴木", false);
    // A quiet object, used here as the source side of a copy; its own recordset stays open while
    // db writes.
    CAdoDatabase from(true);
    Open(from);
    // The group id is passed as text and still matches the numeric column.
    ASSERT_TRUE(from.OpenRecordset("select * from Examer where GroupID=? order by ExamerID", {Variant::Text("1")}));
    ASSERT_TRUE(db.OpenRecordset("SELECT * FROM Examer"));
    rs.AddNew();
    rs.PutCollect("GroupID", Variant::Text("2"));
    // Columns are copied by position starting at index 2, skipping ExamerID at index 0 and GroupID
    // at index 1, which was set above.
    for (int i = 2; i < rs.FieldCount(); ++i)
        rs.PutCollect(i, from.m_pRecordset->GetCollect(i));
    rs.Update();
    rs.Close();
    ASSERT_TRUE(db.OpenRecordset("select @@IDENTITY"));
    const std::string copy = rs.GetCollect(0).ToString();
    // The copy receives the next identity after the source examinee's.
    EXPECT_EQ(copy, std::to_string(source + 1));
    ASSERT_TRUE(db.OpenRecordset("select top 1 ExamerID from Examer where Name=? and GroupID=? order by ExamerID",
                                 {Variant::Text("鈴木"), Variant::Text("2")}));
    EXPECT_EQ(rs.GetCollect("ExamerID").ToString(), copy);
    const auto rows = Rows("select * from Examer order by ExamerID");
    ASSERT_EQ(rows.size(), 2u);
    // Every column from index 2 onward must match between the source and the copy.
    for (std::size_t i = 2; i < rows[0].size(); ++i)
        EXPECT_EQ(rows[1][i], rows[0][i]) << i;

    // Replace mode empties the tables, one statement each.
    for (const std::string table : {"Examer", "GroupList", "MeasData", "ReportValue01", "ReportValue40", "ReportValue99", "ReportValueAll"})
        EXPECT_TRUE(db.Execute("delete from " + table)) << table;
    EXPECT_EQ(Rows("select * from Examer").size(), 0u);
    EXPECT_EQ(Rows("select * from SetValue").size(), 1u);
}

TEST_F(ShippedDb, IdsAreNeverGivenTwice)
{
    const std::int64_t examinee = AddExaminee(1, "田中", true);
    const std::int64_t gone = AddMeasurement(examinee, 45000.0);
    CAdoDatabase db;
    Open(db);
    // Leaves a value row for the measurement that is about to be deleted, so its MeasID stays
    // referenced.
    ASSERT_TRUE(db.Execute("insert into ReportValue01 (MeasID, Value01) values (?, 1.0)", {Variant::Integer(gone)}));
    ASSERT_TRUE(db.Execute("delete from MeasData"));
    ASSERT_TRUE(db.Execute("delete from Examer"));

    const std::int64_t next = AddMeasurement(AddExaminee(1, "田中", true), 45001.0);
    // Identities keep rising after the rows are deleted, so a new measurement never takes over old
    // value rows.
    EXPECT_GT(next, gone);
    // The deleted measurement's values stay, and nobody meets them.
    EXPECT_EQ(Rows("select * from ReportValue01 where MeasID=?", {Variant::Integer(gone)}).size(), 1u);
    EXPECT_EQ(Rows("select * from ReportValue01 where MeasID=?", {Variant::Integer(next)}).size(), 0u);
    // One value row per measurement.
    EXPECT_FALSE(db.Execute("insert into ReportValue01 (MeasID) values (?)", {Variant::Integer(gone)}));
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ShippedDb, BegunRowStaysInvisibleToTheOtherConnectionUntilStored)
{
    const std::int64_t examinee = AddExaminee(1, "高橋", true);
    const std::int64_t earlier = AddMeasurement(examinee, 45000.0);
    const std::int64_t now = AddMeasurement(examinee, 45005.0);
    CAdoDatabase a;
    CAdoDatabase b;
    Open(a);
    Open(b);
    ASSERT_TRUE(a.Execute("insert into ReportValue02 (MeasID, Value01) values (?, 10.0)", {Variant::Integer(earlier)}));

    // The generator's pattern: begin the new row, then read the latest stored one on another connection.
    ASSERT_TRUE(a.OpenRecordset("select * from ReportValue02"));
    a.m_pRecordset->AddNew();
    a.m_pRecordset->PutCollect("MeasID", Variant::Integer(now));
    const std::string latest = "select top 1 rv.*,md.MeasDate from ReportValue02 rv left join MeasData md on rv.MeasID=md.MeasID "
                               "where md.ExamerID=? order by rv.MeasID desc";
    // b still sees only stored rows, so the latest row for the examinee is the earlier
    // measurement.
    ASSERT_TRUE(b.OpenRecordset(latest, {Variant::Integer(examinee)}));
    EXPECT_EQ(b.m_pRecordset->GetCollect("MeasID"), Variant::Integer(earlier));
    // The new value is built from the one b read: 10.0 + 0.5 = 10.5.
    a.m_pRecordset->PutCollect("Value01", Variant::Double(b.m_pRecordset->GetCollect(1).ToDouble() + 0.5));
    // b's recordset is closed before a stores its row, so a's Update does not run while b is still
    // reading.
    b.m_pRecordset->Close();
    a.m_pRecordset->Update();
    // Once a's row is stored, the same query on b returns the new measurement with 10.5.
    ASSERT_TRUE(b.OpenRecordset(latest, {Variant::Integer(examinee)}));
    EXPECT_EQ(b.m_pRecordset->GetCollect("MeasID"), Variant::Integer(now));
    EXPECT_EQ(b.m_pRecordset->GetCollect("Value01"), Variant::Double(10.5));

    // A row begun and left is never stored.
    ASSERT_TRUE(a.OpenRecordset("select * from ReportValue03"));
    a.m_pRecordset->AddNew();
    a.m_pRecordset->PutCollect("MeasID", Variant::Integer(now));
    // Closing the object with a row begun and never updated drops that row.
    a.Close();
    EXPECT_EQ(Rows("select * from ReportValue03").size(), 0u);
}

TEST_F(ShippedDb, TextWithQuotesRoundTripsThroughParameters)
{
    // Holds quotes, a semicolon, a comment marker and the LIKE wildcards % and _, all passed only
    // as parameters.
    const std::string name = "O'Brien \"Bob\"; delete from Examer; -- '%_";
    CAdoDatabase db;
    Open(db);
    ASSERT_TRUE(db.Execute("insert into GroupList(Name,Description) values(?,?)", {Variant::Text(name), Variant::Text("'")}));
    AddExaminee(1, name, true);
    EXPECT_EQ(Rows("select Name, Description from GroupList where Name=?", {Variant::Text(name)}),
              (std::vector<std::vector<std::string>>{{name, "'"}}));
    // The name's own % and _ act as wildcards inside the pattern, yet the pattern still matches
    // the name itself, so exactly one row returns.
    EXPECT_EQ(Rows("select Name from Examer where Name like ?", {Variant::Text("%" + name + "%")}),
              (std::vector<std::vector<std::string>>{{name}}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShippedDb, FailuresShowTheirMessageUnlessQuiet)
{
    const std::string missing = (dir_.path() / "none" / "Data.dll").string();
    // Runs the same failures twice: first with messages shown, then quiet.
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        // The folder "none" does not exist, so the open fails; the recordset query on the unopened
        // object fails too.
        CAdoDatabase broken(quiet);
        EXPECT_FALSE(broken.Open(missing));
        EXPECT_FALSE(broken.OpenRecordset("select * from SetValue")); // never opened
        CAdoDatabase db(quiet);
        Open(db);
        EXPECT_FALSE(db.OpenRecordset("select * from NoSuchTable"));
        EXPECT_FALSE(db.Execute("update SetValue set NoSuchColumn=1"));
        // Two statements in one call are refused.
        EXPECT_FALSE(db.Execute("update SetValue set MachineLM=1; delete from Examer"));
        const auto shown = base::TakeRecordedMessages();
        if (quiet) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        // Five messages in order: the connect error, the recordset on the unopened object, the
        // missing table, the missing column and the two-statement call. shown[2] is the
        // missing-table one.
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_EQ(shown[0].text, kConnectError);
        EXPECT_EQ(shown[0].caption, "エラー");
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_FALSE(shown[i].text.empty());
        EXPECT_NE(shown[2].text.find("NoSuchTable"), std::string::npos);
    }
}

// The engine's own words reach the operator after a Japanese sentence that
// says what they mean for the register.
TEST_F(ShippedDb, EngineFailuresSayFirstInJapaneseWhatTheyMean)
{
    // Groups enough to fill the last pages of the file, whose last page is then damaged.
    {
        CAdoDatabase db;
        Open(db);
        // 200 groups, each with a 200-character description, grow the file so that its last page
        // holds data.
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(db.Execute("insert into GroupList(Name,Description) values(?,?)",
                                   {Variant::Text("group" + std::to_string(i)), Variant::Text(std::string(200, 'd'))}));
    }
    const std::string damagedFile = (dir_.path() / "Damaged.dll").string();
    std::filesystem::copy_file(file_, damagedFile);
    {
        std::fstream f(damagedFile, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites the last 1024 bytes of the copy with 'Z' to damage the final page.
        f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(damagedFile) - 1024));
        f << std::string(1024, 'Z');
    }
    // A separate connection kept open across the cases; only the lock case uses it, to hold the
    // file against writers.
    db::Connection holder;
    holder.Open(file_);

    struct Case {
        const char* what;
        std::string file;
        std::string sql;
        int sentence;
        std::string engine;
    };
    const Case cases[] = {
        {"table missing", file_, "select * from NoSuchTable", 61297, "no such table: NoSuchTable"},
        {"column missing", file_, "update SetValue set NoSuchColumn=1", 61297, "no such column: NoSuchColumn"},
        {"file damaged", damagedFile, "select * from GroupList", 61296, "database disk image is malformed"},
        {"held by another connection", file_, "update SetValue set MachineLM=11", 61298, "database is locked"},
        {"statement the engine cannot read", file_, "selec * from SetValue", 61299, "near \"selec\": syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lock case is picked out by its sentence number.
        const bool lock = c.sentence == 61298;
        if (lock)
            db::Command(holder, "BEGIN IMMEDIATE").Run(); // readers may come in, writers wait
        CAdoDatabase db;
        ASSERT_TRUE(db.Open(c.file));
        EXPECT_FALSE(db.OpenRecordset(c.sql));
        // Rolling back releases the hold so that later cases open and write freely.
        if (lock)
            holder.Rollback();
        // Each failure must produce exactly one message: the loaded sentence, a CRLF, then the
        // engine's text in parentheses.
        EXPECT_EQ(Messages(), std::vector<std::string>{res::LoadString(c.sentence) + "\r\n(" + c.engine + ")"});
    }
}

TEST_F(ShippedDb, OpenNeverCreatesAFileAndRefusesAWrongPassword)
{
    // "Data.dll" missing from the current folder.
    dbtest::TempDir empty;
    const auto previous = std::filesystem::current_path();
    // The working folder is switched to an empty one so that the relative name resolves to a file
    // that does not exist.
    std::filesystem::current_path(empty.path());
    CAdoDatabase relative;
    EXPECT_FALSE(relative.Open("Data.dll"));
    std::filesystem::current_path(previous);
    // The failed open must not have created the file.
    EXPECT_FALSE(std::filesystem::exists(empty.path() / "Data.dll"));

    const auto other = dbtest::CopyShippedFile(dir_.path(), "Other.dll");
    // The copy's password is changed, so the object's password no longer opens it.
    dbtest::Rekey(other, "Tq4#wZ9m", "another1");
    const auto text = dir_.path() / "Text.dll";
    std::ofstream(text) << "plain text, not a database at all";
    CAdoDatabase wrong;
    EXPECT_FALSE(wrong.Open(other.string()));
    EXPECT_FALSE(wrong.Open(text.string()));
    // Only the password may be at fault for the first: the operator is told where it is set.
    const std::string wrongPassword = kConnectError + "\r\n" + db::Error::Sentence(db::Error::Kind::Unopenable) +
                                      "\r\n(file is encrypted or is not a database)";
    EXPECT_EQ(Messages(), (std::vector<std::string>{kConnectError, wrongPassword, kConnectError}));

    // The same object opens again after a failure and after Close.
    ASSERT_TRUE(wrong.Open(file_));
    ASSERT_TRUE(wrong.OpenRecordset("select * from SetValue"));
    wrong.Close();
    // Close leaves m_pRecordset in place but closed.
    EXPECT_FALSE(wrong.m_pRecordset->IsOpen());
    EXPECT_TRUE(wrong.Open(file_));
}

TEST_F(ShippedDb, APathTooLongForTheConnectionTextIsRefused)
{
    // Fixed text around the path: 45 characters before it, 29 and the 8-character password after: 259 - 82 = 177.
    const std::string base = dir_.path().string() + "/";
    const std::string tail = "/Data.dll";
    // Keeps room at 7 or more, so the room - 2 padding below cannot underflow.
    if (base.size() + tail.size() > 170)
        GTEST_SKIP() << "the temporary folder's path is too long for this test";
    struct Case {
        std::string padding;
        bool opens;
    };
    const std::size_t room = 177 - base.size() - tail.size();
    const Case cases[] = {
        {std::string(room, 'a'), true},
        {std::string(room + 1, 'b'), false},
        {std::string(room - 2, 'c') + "あ", true}, // two bytes in the code page, three in UTF-8
        {std::string(room - 1, 'd') + "あ", false},
        {std::string(room - 1, 'e') + "ｱ", true}, // half-width katakana: one byte
    };
    for (const Case& c : cases) {
        const std::string path = base + c.padding + tail;
        // The padded folder is created before the copy so that each case has a real file at the
        // path.
        std::filesystem::create_directories(base + c.padding);
        std::filesystem::copy_file(file_, path);
        CAdoDatabase db;
        EXPECT_EQ(db.Open(path), c.opens) << c.padding;
        // A refused path records exactly one message; an accepted one records none.
        EXPECT_EQ(Messages().size(), c.opens ? 0u : 1u);
    }
}

TEST_F(ShippedDb, TransactionsCommitOrRollBackTogether)
{
    CAdoDatabase db;
    Open(db);
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute("insert into GroupList(Name) values('x')"));
    ASSERT_TRUE(db.Execute("update SetValue set MachineLM=11"));
    // Rolling back undoes both the insert and the update made since BeginTrans.
    db.RollbackTrans();
    EXPECT_EQ(Rows("select * from GroupList").size(), 0u);
    EXPECT_NE(Rows("select MachineLM from SetValue")[0][0], "11");

    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute("insert into GroupList(Name) values('y')"));
    ASSERT_TRUE(db.Execute("update SetValue set MachineLM=12"));
    ASSERT_TRUE(db.CommitTrans());
    EXPECT_EQ(Rows("select * from GroupList").size(), 1u);
    EXPECT_EQ(Rows("select MachineLM from SetValue")[0][0], "12");
    // With no transaction open, CommitTrans fails and records the one message counted below.
    EXPECT_FALSE(db.CommitTrans()); // none open
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ShippedDb, ThreadsUseTheFileAtTheSameTime)
{
    constexpr int kThreads = 4;
    constexpr int kRows = 25;
    std::vector<std::thread> threads;
    // Atomic because all threads increment it at the same time.
    std::atomic<int> failures = 0;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value so that each thread writes its own ExamerID; everything else is
        // captured by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRows; ++i) {
                // Each iteration opens its own object and so its own connection, so 4 × 25 = 100
                // connections each add one row.
                CAdoDatabase db;
                if (!db.Open(file_) || !db.OpenRecordset("select * from MeasData")) {
                    ++failures;
                    continue;
                }
                try {
                    db.m_pRecordset->AddNew();
                    db.m_pRecordset->PutCollect("ExamerID", Variant::Integer(t));
                    db.m_pRecordset->Update();
                } catch (const db::Error&) {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    // Every thread's rows must have been stored: 4 × 25 = 100.
    EXPECT_EQ(Rows("select * from MeasData").size(), static_cast<std::size_t>(kThreads * kRows));
    EXPECT_TRUE(Messages().empty());
}
