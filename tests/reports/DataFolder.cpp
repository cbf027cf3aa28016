/*
 * Builds a private copy of the data-folder template for each test, with helpers that write and
 * read rows through CAdoDatabase. The constructor copies the template and inserts one group, and
 * AddExaminee files every examinee under that group's identity. AddMeasurement takes the examinee
 * identity that AddExaminee returns, so a test calls the two in that order. Every helper opens its
 * own connection to the relative "Data.dll", which only works while the copied folder is the
 * current one. DataFolderTest fixes the clock before each test and, after it, turns any message
 * still recorded into a failure.
 */
#include "tests/reports/DataFolder.h"

#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "tests/base/UtcZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Registering at static initialisation puts the UTC environment in place before any test runs, in
// every program that links this file; the constant exists only to force the call.
[[maybe_unused]] ::testing::Environment* const kZone = ::testing::AddGlobalTestEnvironment(new UtcZone);
} // namespace

DataFolder::DataFolder()
{
    const char* templ = std::getenv("QUILLANE_DATA_TEMPLATE");
    // A missing variable or template records a failure but leaves ready_ false; the fixture's
    // SetUp then stops each test at its assertion.
    if (templ == nullptr || !fs::exists(fs::path(templ) / "Data.dll")) {
        ADD_FAILURE() << "no data-folder template with Data.dll (QUILLANE_DATA_TEMPLATE)";
        return;
    }
    fs::copy(templ, Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    CAdoDatabase db;
    // The "where 1=0" query opens an empty recordset that still carries the table's columns, so
    // AddNew can add a row without reading any.
    if (!db.Open("Data.dll") || !db.OpenRecordset("select * from GroupList where 1=0"))
        return;
    db::Recordset& rs = *db.m_pRecordset;
    rs.AddNew();
    rs.PutCollect("Name", db::Variant::Text("テスト"));
    rs.PutCollect("Description", db::Variant::Text(""));
    rs.Update();
    rs.Close();
    // A failed identity read gives 0, which keeps ready_ false.
    group_ = Identity(db);
    ready_ = group_ != 0;
}

int DataFolder::Identity(CAdoDatabase& db)
{
    // @@IDENTITY gives the last identity generated on this connection, so the caller must pass the
    // same db that ran the insert, after Update. The result is 0 when the query cannot be opened.
    if (!db.OpenRecordset("select @@IDENTITY"))
        return 0;
    int id = static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
    db.m_pRecordset->Close();
    return id;
}

int DataFolder::AddExaminee(const Examinee& e)
{
    CAdoDatabase db;
    if (!db.Open("Data.dll") || !db.OpenRecordset("select * from Examer where 1=0"))
        return 0;
    db::Recordset& rs = *db.m_pRecordset;
    rs.AddNew();
    // group_ is 0 when the constructor failed; SetUp's Ready() assertion keeps tests from reaching
    // this point in that case.
    rs.PutCollect("GroupID", db::Variant::Integer(group_));
    rs.PutCollect("Name", db::Variant::Text(e.name));
    rs.PutCollect("Sex", db::Variant::Integer(e.male ? 1 : 0));
    rs.PutCollect("Birthday", db::Variant::Date(e.birthday));
    rs.PutCollect("Height", db::Variant::Text(e.height));
    rs.PutCollect("Weight", db::Variant::Text(e.weight));
    rs.PutCollect("Result", db::Variant::Text(e.result));
    rs.PutCollect("BzHW", db::Variant::Text(e.bzhw));
    rs.Update();
    rs.Close();
    // Returns the new examinee's identity, or 0 on an open failure.
    return Identity(db);
}

int DataFolder::AddMeasurement(int examerId, double measDate, const std::string& height, const std::string& weight)
{
    CAdoDatabase db;
    if (!db.Open("Data.dll") || !db.OpenRecordset("select * from MeasData where 1=0"))
        return 0;
    db::Recordset& rs = *db.m_pRecordset;
    rs.AddNew();
    rs.PutCollect("ExamerID", db::Variant::Integer(examerId));
    rs.PutCollect("MeasDate", db::Variant::Date(measDate));
    std::string value;
    // Since k stays below 300, the modulo never wraps: the text is "0-1-2-" through "127-", 128
    // numbers, each followed by a dash.
    for (int k = 0; k < 128; ++k)
        value += base::FormatInt(k % 300) + "-";
    rs.PutCollect("MeasValue", db::Variant::Text(value));
    rs.PutCollect("Height", db::Variant::Text(height));
    rs.PutCollect("Weight", db::Variant::Text(weight));
    rs.Update();
    rs.Close();
    return Identity(db);
}

void DataFolder::Execute(const std::string& sql, const std::vector<db::Variant>& params)
{
    CAdoDatabase db;
    // ASSERT_TRUE returns only from this void helper, not from the calling test; the failure is
    // still recorded, with the statement text.
    ASSERT_TRUE(db.Open("Data.dll"));
    ASSERT_TRUE(db.Execute(sql, params)) << sql;
}

std::vector<std::vector<std::string>> DataFolder::Rows(const std::string& sql, const std::vector<db::Variant>& params)
{
    std::vector<std::vector<std::string>> rows;
    CAdoDatabase db;
    // An open failure records the statement and returns no rows; an empty result also gives an
    // empty vector, but without a failure.
    if (!db.Open("Data.dll") || !db.OpenRecordset(sql, params)) {
        ADD_FAILURE() << sql;
        return rows;
    }
    db::Recordset& rs = *db.m_pRecordset;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        std::vector<std::string> row;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            db::Variant v = rs.GetCollect(i);
            // Seventeen significant digits give back the stored double exactly, so tests can
            // compare values as text.
            row.push_back(v.type() == db::Variant::Type::Double ? base::FormatSignificant(v.ToDouble(), 17)
                                                                 : v.ToString());
        }
        rows.push_back(row);
    }
    return rows;
}

// Noon keeps the day fixed. Under the UTC zone there is no offset, so no shift moves the value
// onto a neighbouring day.
double NoonOf(int year, int month, int day) { return db::OleDateFromParts({year, month, day, 12, 0, 0}); }

void DataFolderTest::SetUp()
{
    // The assertion stops the test when the constructor could not prepare the folder.
    ASSERT_TRUE(data.Ready());
    base::SetFixedClock(kNow);
    // Drains any message recorded before the test body, so TearDown only sees messages the test
    // left untaken.
    base::TakeRecordedMessages();
}

void DataFolderTest::TearDown()
{
    // Passing 0 clears the fixed clock before the next test sets its own.
    base::SetFixedClock(0);
    // TakeRecordedMessages drains the list, so any message still recorded here is one the test
    // never took, and it fails the test.
    for (const auto& m : base::TakeRecordedMessages())
        ADD_FAILURE() << "message shown: " << m.text;
}
