/*
 * Each helper opens its own CAdoDatabase on Data.dll, so every call sees what earlier calls and
 * the code under test have written. Failures are reported with EXPECT, so the test goes on after
 * one. The insert helpers read the new key back with select @@IDENTITY on the same connection they
 * inserted through. The fixture's constructor makes sure the QApplication exists and pins the
 * clock to kNow, and the destructor sets the clock to 0.
 */
#include "tests/shell/RegisterSupport.h"

#include "app/shell/CAdoDatabase.h"
#include "platform/base/Clock.h"
#include "platform/base/NumberFormat.h"
#include "tests/base/UtcZone.h"
#include "tests/platform/DbTestSupport.h"

#include <cstdlib>

namespace {

// Registered during static initialisation, so the UTC zone environment applies to every test in
// the binary; the variable exists only for that side effect.
[[maybe_unused]] ::testing::Environment* const kZone = ::testing::AddGlobalTestEnvironment(new UtcZone);

db::Variant Int(int v)
{
    return db::Variant::Integer(v);
}

db::Variant Text(const std::string& v)
{
    return db::Variant::Text(v);
}

} // namespace

RegisterTest::RegisterTest()
{
    // Creates the one QApplication on first use, before any test builds a widget.
    TestApp();
    base::SetFixedClock(kNow);
}

RegisterTest::~RegisterTest()
{
    base::SetFixedClock(0);
}

void RegisterTest::Execute(const std::string& sql, const std::vector<db::Variant>& params)
{
    CAdoDatabase db;
    EXPECT_TRUE(db.Open("Data.dll"));
    EXPECT_TRUE(db.Execute(sql, params)) << sql;
}

int RegisterTest::AddGroup(const std::string& name, int groupId)
{
    CAdoDatabase db;
    EXPECT_TRUE(db.Open("Data.dll"));
    // A groupId of 0 leaves the key to the database; any other value inserts the row with that
    // key.
    if (groupId)
        EXPECT_TRUE(db.Execute("insert into GroupList(GroupID,Name,Description) values(?,?,'')", {Int(groupId), Text(name)}));
    else
        EXPECT_TRUE(db.Execute("insert into GroupList(Name,Description) values(?,'')", {Text(name)}));
    EXPECT_TRUE(db.OpenRecordset("select @@IDENTITY"));
    return static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
}

int RegisterTest::AddExaminee(int groupId, const Examinee& e)
{
    CAdoDatabase db;
    EXPECT_TRUE(db.Open("Data.dll"));
    // Asks for ExamerID 0 to get an empty recordset that carries the table's columns, onto which
    // AddNew adds the row.
    EXPECT_TRUE(db.OpenRecordset("SELECT * FROM Examer WHERE ExamerID=0"));
    db::Recordset& rs = *db.m_pRecordset;
    rs.AddNew();
    // As in AddGroup, an id of 0 lets the database assign ExamerID.
    if (e.examerId)
        rs.PutCollect("ExamerID", Int(e.examerId));
    rs.PutCollect("GroupID", Int(groupId));
    rs.PutCollect("Name", Text(e.name));
    rs.PutCollect("Sex", Int(e.male ? 1 : 0));
    rs.PutCollect("Birthday", db::Variant::Date(e.birthday));
    rs.PutCollect("Height", Text(e.height));
    rs.PutCollect("Weight", Text(e.weight));
    rs.PutCollect("Result", Text("標準体重"));
    rs.PutCollect("Mobile", Text(e.mobile));
    rs.PutCollect("Company", Text(e.company));
    rs.PutCollect("BzY", Int(1995));
    rs.PutCollect("BzM", Int(1));
    rs.PutCollect("BzHW", Text("BZ"));
    rs.Update();
    // The recordset is closed before the same connection runs the identity query.
    rs.Close();
    EXPECT_TRUE(db.OpenRecordset("select @@IDENTITY"));
    return static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
}

int RegisterTest::AddMeasurement(int examerId, double measDate, const std::string& height, const std::string& weight)
{
    CAdoDatabase db;
    EXPECT_TRUE(db.Open("Data.dll"));
    EXPECT_TRUE(db.OpenRecordset("SELECT * FROM MeasData WHERE MeasID=0"));
    db::Recordset& rs = *db.m_pRecordset;
    rs.AddNew();
    rs.PutCollect("ExamerID", Int(examerId));
    rs.PutCollect("MeasDate", db::Variant::Date(measDate));
    std::string value;
    // k never reaches 300 here, so the text is 0-1-2-…-127- with a trailing dash.
    for (int k = 0; k < 128; ++k)
        value += base::FormatInt(k % 300) + "-";
    rs.PutCollect("MeasValue", Text(value));
    rs.PutCollect("Height", Text(height));
    rs.PutCollect("Weight", Text(weight));
    rs.Update();
    rs.Close();
    EXPECT_TRUE(db.OpenRecordset("select @@IDENTITY"));
    return static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
}

std::vector<std::vector<std::string>> RegisterTest::Rows(const std::string& sql, const std::vector<db::Variant>& params)
{
    CAdoDatabase db;
    EXPECT_TRUE(db.Open("Data.dll"));
    EXPECT_TRUE(db.OpenRecordset(sql, params)) << sql;
    return dbtest::RowsAsText(*db.m_pRecordset);
}

std::vector<std::string> RegisterTest::Messages()
{
    std::vector<std::string> texts;
    for (const auto& m : base::TakeRecordedMessages())
        texts.push_back(m.text);
    return texts;
}
