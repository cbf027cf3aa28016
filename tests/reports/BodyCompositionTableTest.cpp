/*
 * Tests BuildBodyCompositionTable, which renders the page for a measurement from its row in
 * ReportValue99. When there is no stored row, it copies the examinee's latest stored row or
 * computes a new one from height and weight, stores it, then renders. The fixture copies the
 * template folder named by QUILLANE_DATA_TEMPLATE into a fresh temporary directory and makes that
 * the current path, so the relative "Data.dll" each test opens is a private copy. It also fixes
 * the clock and clears recorded messages. Helpers add MeasData rows, write whole rows and read
 * them back. Tests check draws, storing, copying, unusable inputs and failures that give an empty
 * page.
 */
#include "app/reports/BodyComposition.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The fixed clock value. The builder seeds its generator from it when it computes a new row.
constexpr std::time_t kClock = 1700000000;

// A copy of the data-folder template as the current folder, with the
// measurements each test adds.
class BodyCompositionTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("QUILLANE_DATA_TEMPLATE");
        // Without this variable there is no template to copy and the test stops here.
        ASSERT_NE(data, nullptr);
        std::string pattern = (fs::temp_directory_path() / "bodyXXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::copy(data, dir_, fs::copy_options::recursive);
        previous_ = fs::current_path();
        // Every "Data.dll" opened below is resolved against this copy.
        fs::current_path(dir_);
        base::SetFixedClock(kClock);
        // Drops messages left by earlier code, so each test counts only its own.
        base::TakeRecordedMessages();
    }

    void TearDown() override
    {
        base::SetFixedClock(0);
        // Moves back out before deleting, so the folder being removed is no longer the working
        // directory.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    // Adds a measurement with height and weight as text, as the editor stores them. It returns the
    // new id read through @@IDENTITY on the same connection.
    static int AddMeasurement(int examerId, const std::string& height, const std::string& weight)
    {
        CAdoDatabase db;
        EXPECT_TRUE(db.Open("Data.dll"));
        EXPECT_TRUE(db.OpenRecordset("SELECT * FROM MeasData"));
        db.m_pRecordset->AddNew();
        db.m_pRecordset->PutCollect("ExamerID", db::Variant::Integer(examerId));
        db.m_pRecordset->PutCollect("MeasDate", db::Variant::Date(45000.5));
        db.m_pRecordset->PutCollect("Height", db::Variant::Text(height));
        db.m_pRecordset->PutCollect("Weight", db::Variant::Text(weight));
        db.m_pRecordset->Update();
        EXPECT_TRUE(db.OpenRecordset("select @@IDENTITY"));
        return static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
    }

    // Writes Value01 to Value28 by name, built as "Value" plus a two-digit number. An empty value
    // is written as a null Variant.
    static void StoreRow(int measId, const BodyCompositionRow& row)
    {
        CAdoDatabase db;
        ASSERT_TRUE(db.Open("Data.dll"));
        ASSERT_TRUE(db.OpenRecordset("select * from ReportValue99"));
        db.m_pRecordset->AddNew();
        db.m_pRecordset->PutCollect("MeasID", db::Variant::Integer(measId));
        for (int c = 1; c <= 28; ++c) {
            const auto& v = row[static_cast<std::size_t>(c - 1)];
            db.m_pRecordset->PutCollect("Value" + base::FormatPadded(c, 2), v ? db::Variant::Double(*v) : db::Variant());
        }
        db.m_pRecordset->Update();
    }

    // The stored rows of a measurement, each read by position as the copy reads them.
    static std::vector<BodyCompositionRow> StoredRows(int measId)
    {
        std::vector<BodyCompositionRow> rows;
        CAdoDatabase db;
        EXPECT_TRUE(db.Open("Data.dll"));
        EXPECT_TRUE(db.OpenRecordset("select * from ReportValue99 where MeasID=?", {db::Variant::Integer(measId)}));
        for (; !db.m_pRecordset->IsEOF(); db.m_pRecordset->MoveNext()) {
            BodyCompositionRow row;
            for (int c = 1; c <= 28; ++c) {
                // Positions 1 to 28 go to Value01 to Value28 and position 0 is skipped. A null
                // leaves the value empty.
                const db::Variant v = db.m_pRecordset->GetCollect(c);
                if (!v.IsNull())
                    row[static_cast<std::size_t>(c - 1)] = v.ToDouble();
            }
            rows.push_back(row);
        }
        return rows;
    }

    static ReportHeader Header(int examerId, int measId, const std::string& height, const std::string& weight,
                               bool female, int age)
    {
        ReportHeader h;
        h.ExamerID = examerId;
        h.MeasID = measId;
        h.Height = height;
        h.Weight = weight;
        h.Female = female;
        h.Age = age;
        return h;
    }

    fs::path dir_;
    fs::path previous_;
};

// Each position gets its own value, base + i / 4. For example, RowOf(100) runs 100, 100.25, …
// 106.75, all exact in doubles.
BodyCompositionRow RowOf(double base)
{
    BodyCompositionRow row;
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = base + static_cast<double>(i) / 4.0;
    return row;
}

TEST_F(BodyCompositionTable, FirstReportComputesAndStoresLaterOnesReadBack)
{
    const int meas = AddMeasurement(1, "170", "70.4");
    // The weight text "70.4" reads as the integer 70, which is why the expected computation uses
    // {70, 170, false, 40}.
    const ReportHeader header = Header(1, meas, "170", "70.4", false, 40);

    // The seed 5 is overwritten: the builder reseeds from the clock before drawing.
    base::Lcg random(5);
    const std::string page = BuildBodyCompositionTable(header, random);

    // kClock is cut to 32 bits, as the builder's seed is.
    base::Lcg expectedRandom(static_cast<std::uint32_t>(kClock));
    const std::optional<BodyCompositionRow> expected = ComputeBodyComposition({70, 170, false, 40}, expectedRandom);
    ASSERT_TRUE(expected);
    const std::vector<BodyCompositionRow> stored = StoredRows(meas);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], *expected); // Value20 to Value23 stay Null
    EXPECT_EQ(*stored[0][23], 62.0);
    EXPECT_EQ(random.State(), expectedRandom.State()); // seeded from the clock, then five draws
    // The page must be exactly the one rendered from the stored row.
    EXPECT_EQ(page, BuildBodyCompositionPage(*expected, header));
    EXPECT_NE(page.find("(6)体内水分量=(1)+(2)=42</TD>"), std::string::npos);

    // A later report of the same measurement neither draws nor writes.
    base::SetFixedClock(kClock + 3600);
    base::Lcg later(11);
    EXPECT_EQ(BuildBodyCompositionTable(header, later), page);
    EXPECT_EQ(later.State(), 11u);
    EXPECT_EQ(StoredRows(meas).size(), 1u);
    EXPECT_TRUE(base::TakeRecordedMessages().empty());
}

TEST_F(BodyCompositionTable, LaterMeasurementCopiesTheExamineesLatestRow)
{
    const int older = AddMeasurement(7, "170", "70");
    const int latest = AddMeasurement(7, "170", "72");
    // This measurement belongs to another examinee and has the highest id, so picking it would
    // show the copy ignores the examinee.
    const int otherExaminee = AddMeasurement(8, "160", "50");
    BodyCompositionRow latestRow = RowOf(100);
    latestRow[20].reset(); // Value21 empty, as after a computed row; Value20 set
    StoreRow(older, RowOf(1));
    StoreRow(latest, latestRow);
    StoreRow(otherExaminee, RowOf(500));

    // New height and weight, even unusable ones, do not matter: the row is a copy.
    const int meas = AddMeasurement(7, "150", "abc");
    base::Lcg random(5);
    const std::string page = BuildBodyCompositionTable(Header(7, meas, "150", "abc", true, 50), random);

    const std::vector<BodyCompositionRow> stored = StoredRows(meas);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], latestRow);
    // State 5 shows the copy made no draws.
    EXPECT_EQ(random.State(), 5u);
    EXPECT_FALSE(page.empty());
}

TEST_F(BodyCompositionTable, UnusableInputsStoreNothing)
{
    const struct {
        const char* height;
        const char* weight;
        bool female;
    } cases[] = {
        {"170", "abc", false}, {"170", "0", false}, {"", "70", false},
        {"80", "70", false},   {"70.5", "50", true}, {"170", "99999999999", false},
    };
    // Each case uses a fresh examinee from 21 upward, so no earlier row can be copied instead.
    int examer = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.height) + "/" + c.weight);
        const int meas = AddMeasurement(++examer, c.height, c.weight);
        base::Lcg random(5);
        // The cases cover a weight with no digits, a weight of 0, an empty height, a man of 80 cm
        // and a woman of 70.5 cm (read as 70). The last is a weight that clamps to INT_MAX. Each
        // gives an empty page, no stored row and no draw.
        EXPECT_EQ(BuildBodyCompositionTable(Header(examer, meas, c.height, c.weight, c.female, 30), random), "");
        EXPECT_TRUE(StoredRows(meas).empty());
        EXPECT_EQ(random.State(), 5u);
    }
}

TEST_F(BodyCompositionTable, StoreFailureIsShownAndGivesEmptyBody)
{
    {
        // A damaged file whose table lacks most of its columns.
        CAdoDatabase db;
        ASSERT_TRUE(db.Open("Data.dll"));
        // Recreates the table with only MeasID and Value01, so writing a computed row fails.
        ASSERT_TRUE(db.Execute("drop table ReportValue99"));
        ASSERT_TRUE(db.Execute("create table ReportValue99 (MeasID INTEGER, Value01 DOUBLE)"));
    }
    const int meas = AddMeasurement(1, "170", "70");
    base::Lcg random(5);
    EXPECT_EQ(BuildBodyCompositionTable(Header(1, meas, "170", "70", false, 40), random), "");
    // Exactly one message reports the failed store.
    EXPECT_EQ(base::TakeRecordedMessages().size(), 1u);
}

TEST_F(BodyCompositionTable, WithoutDatabaseThePageIsEmpty)
{
    // Without the database file no read or write can happen; the page is empty and at least one
    // message is recorded.
    fs::remove("Data.dll");
    base::Lcg random(5);
    EXPECT_EQ(BuildBodyCompositionTable(Header(1, 1, "170", "70", false, 40), random), "");
    EXPECT_FALSE(base::TakeRecordedMessages().empty());
}

} // namespace
