/*
 * Tests for ReportRun, the pass that builds one measurement's reports. Prepare, called with
 * m_nMeasID set, reads the examinee header, the thresholds, the settings flags and the report
 * entries. Run (or RunWithoutWindow) then draws item values per system and stores them in the
 * ReportValueNN tables. It adds summary rows to ReportValueAll and writes Temp/ResultNN.htm
 * together with the ResultAll and ResultOne pages. The tests set the clock with
 * base::SetFixedClock so the draws repeat. They recompute the expected numbers with the same
 * helpers (base::Lcg, DrawFirstValue, DriftValue, GradeLetter, ClassifyValue) and compare them
 * with the stored rows and the written pages.
 */
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/Grading.h"
#include "app/reports/HtmlFragments.h"
#include "app/reports/ReportRun.h"
#include "app/reports/ValueGeneration.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "tests/reports/DataFolder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;


namespace {

// Seconds in a day, used to move the fixed clock by whole days.
constexpr std::time_t kDay = 86400;

// Wraps an int as an integer query parameter.
db::Variant Int(int v) { return db::Variant::Integer(v); }

class ReportRunTest : public DataFolderTest {
protected:
    // Prepare and the whole pass; returns the steps counted.
    int Generate(int measId, ReportRun* out = nullptr)
    {
        // Callers that need to inspect the run pass their own; otherwise a local one is used and
        // dropped.
        ReportRun local;
        ReportRun& run = out != nullptr ? *out : local;
        run.m_nMeasID = measId;
        EXPECT_EQ(run.Prepare(), 1);
        int steps = 0;
        // The callback counts the steps Run reports, which tests compare with kStepCount.
        run.Run([&] { ++steps; }, true);
        return steps;
    }

    // The stored values of system t for a measurement, Value01 onwards.
    std::vector<double> Values(int t, int measId)
    {
        std::vector<double> values;
        CAdoDatabase db;
        EXPECT_TRUE(db.Open("Data.dll"));
        // One table per system, numbered from 1: system 0 is ReportValue01 and system 39 is
        // ReportValue40.
        EXPECT_TRUE(db.OpenRecordset("select * from ReportValue" + base::FormatPadded(t + 1, 2) + " where MeasID=?",
                                     {Int(measId)}));
        // No row gives an empty vector, which is how a system that was never generated shows up.
        if (db.m_pRecordset->IsEOF())
            return values;
        // Reads ItemCounts[t] value columns, starting at column index 1.
        for (int i = 0; i < ItemCounts[t]; ++i)
            values.push_back(db.m_pRecordset->GetCollect(i + 1).ToDouble());
        return values;
    }

    // Everything a run leaves behind: value rows, summary rows and page files.
    std::map<std::string, std::string> Snapshot(int measId)
    {
        std::map<std::string, std::string> all;
        // Flattens the rows into one string, each cell followed by '|' and each row by a newline,
        // so two snapshots compare with plain map equality.
        auto add = [&](const std::string& key, const std::vector<std::vector<std::string>>& rows) {
            std::string text;
            for (const auto& row : rows) {
                for (const auto& cell : row)
                    text += cell + "|";
                text += "\n";
            }
            all[key] = text;
        };
        for (int t = 0; t < 40; ++t) {
            std::string table = "ReportValue" + base::FormatPadded(t + 1, 2);
            add(table, data.Rows("select * from " + table + " where MeasID=?", {Int(measId)}));
        }
        add("ReportValue99", data.Rows("select * from ReportValue99 where MeasID=?", {Int(measId)}));
        // Explicit columns and an ORDER BY keep the text the same from run to run.
        add("ReportValueAll", data.Rows("select MeasID,ReportNo,System,Item,ValueRange,Value,ValueResult,Type from "
                                        "ReportValueAll where MeasID=? order by ReportNo,Item",
                                        {Int(measId)}));
        // Every .htm page in Temp, keyed by file name, with its exact bytes.
        for (const auto& f : fs::directory_iterator("Temp"))
            if (f.path().extension() == ".htm")
                all[f.path().filename().string()] = ReadBytes(f.path());
        return all;
    }
};

// A male aged 30 of body type BZ, measured at noon today.
struct Measured {
    int examer = 0;
    int meas = 0;
};

// Adds the examinee and one measurement dated noon on 2025-06-15, and returns both ids.
Measured FirstMeasurement(DataFolder& data, DataFolder::Examinee e = {})
{
    Measured m;
    m.examer = data.AddExaminee(e);
    m.meas = data.AddMeasurement(m.examer, NoonOf(2025, 6, 15));
    return m;
}

} // namespace

TEST_F(ReportRunTest, PrepareReadsHeaderEntriesAndSettings)
{
    DataFolder::Examinee e;
    e.name = "佐藤 花子";
    e.male = false;
    // The birthday falls a day after the measurement day, so the age is 34, not 35.
    e.birthday = NoonOf(1990, 6, 16); // 34 on the measurement day
    Measured m = FirstMeasurement(data, e);

    ReportRun run;
    run.m_nMeasID = m.meas;
    ASSERT_EQ(run.Prepare(), 1);
    EXPECT_EQ(run.m_header.ExamerID, m.examer);
    EXPECT_EQ(run.m_header.Name, "佐藤 花子");
    EXPECT_TRUE(run.m_header.Female);
    EXPECT_EQ(run.m_header.Age, 34);
    EXPECT_EQ(run.m_header.ShowColumn, "IfShow_F");
    EXPECT_EQ(run.m_header.BodyType, "標準(170cm,65.5kg)");
    EXPECT_EQ(run.m_header.MeasDate, "2025/06/15 12:00");
    EXPECT_EQ(run.m_nThreshold1, 75);
    EXPECT_EQ(run.m_nThreshold2, 90);
    // Entries 0 to 39 are systems 01 to 40. Entries 40, 41 and 42 are reports 80, 81 and 99.
    for (int t = 0; t < 40; ++t)
        EXPECT_EQ(run.m_entries[t].No, base::FormatPadded(t + 1, 2));
    EXPECT_EQ(run.m_entries[40].No, "80");
    EXPECT_EQ(run.m_entries[40].Name, "エキスパート分析レポート");
    EXPECT_EQ(run.m_entries[41].No, "81");
    EXPECT_EQ(run.m_entries[41].Name, "手分析レポート");
    EXPECT_EQ(run.m_entries[42].No, "99");
    // Show holds the text "-1" or "0", never the stored number.
    for (const ReportEntry& entry : run.m_entries)
        EXPECT_TRUE(entry.Show == "-1" || entry.Show == "0") << entry.No << ": " << entry.Show;

    // The flags come from SetValue as -1 or 0.
    data.Execute("update SetValue set IfProg=1, ReportStandard=0, ReportShuoMing=1, IfCanChu=0");
    ReportRun again;
    again.m_nMeasID = m.meas;
    ASSERT_EQ(again.Prepare(), 1);
    EXPECT_EQ(again.m_nIfProg, -1);
    EXPECT_EQ(again.m_nReportStandard, 0);
    EXPECT_EQ(again.m_nReportShuoMing, -1);
    EXPECT_EQ(again.m_nIfCanChu, 0);
}

// A name is registered in the form it was typed: compatibility ideographs
// and variation sequences reach the header and every page unchanged.
TEST_F(ReportRunTest, ANameKeepsTheFormItWasTypedIn)
{
    DataFolder::Examinee e;
    e.name = "\uFA10本 塚\uFE00本 \uFA19田";
    Measured m = FirstMeasurement(data, e);
    ReportRun run;
    Generate(m.meas, &run);
    EXPECT_EQ(run.m_header.Name, e.name);
    int pages = 0;
    for (const auto& f : fs::directory_iterator("Temp")) {
        if (f.path().extension() != ".htm")
            continue;
        ++pages;
        // Each page must contain the name byte for byte; any normalisation of the characters would
        // break the match.
        EXPECT_NE(ReadPage(f.path()).find(e.name), std::string::npos) << f.path().filename();
    }
    EXPECT_GT(pages, 0);
}

TEST_F(ReportRunTest, ThresholdsAndShowColumnFollowBodyTypeAgeAndSex)
{
    struct Case {
        const char* bzhw;
        int birthYear; // born 1 January; measured 2025-06-15
        bool male;
        int t1, t2;
        const char* column;
    };
    // The trailing comments give each age on the measurement day. The unknown code "XX" falls back
    // to 75 and 90. The last two cases bracket the child column: at 10 it is IfShow_C, at 11 the
    // adult column.
    const Case cases[] = {
        {"QS", 1973, true, 50, 75, "IfShow_M"},  // 52
        {"ZP", 1985, false, 45, 70, "IfShow_F"}, // 40
        {"ZS", 1991, true, 50, 75, "IfShow_M"},  // 34
        {"QP", 1990, true, 55, 80, "IfShow_M"},  // 35
        {"BZ", 1975, true, 65, 80, "IfShow_M"},  // 50
        {"XX", 2005, true, 75, 90, "IfShow_M"},  // 20, unknown code
        {"ZP", 2015, false, 50, 75, "IfShow_C"}, // 10
        {"ZP", 2014, false, 50, 75, "IfShow_F"}, // 11
    };
    for (const Case& c : cases) {
        DataFolder::Examinee e;
        e.bzhw = c.bzhw;
        e.male = c.male;
        e.birthday = NoonOf(c.birthYear, 1, 1);
        Measured m = FirstMeasurement(data, e);
        ReportRun run;
        run.m_nMeasID = m.meas;
        ASSERT_EQ(run.Prepare(), 1);
        EXPECT_EQ(run.m_nThreshold1, c.t1) << c.bzhw << " " << c.birthYear;
        EXPECT_EQ(run.m_nThreshold2, c.t2) << c.bzhw << " " << c.birthYear;
        EXPECT_EQ(run.m_header.ShowColumn, c.column) << c.birthYear;
    }
}

TEST_F(ReportRunTest, PrepareFailsWithoutMeasurementOrDatabase)
{
    ReportRun run;
    run.m_nMeasID = 999999;
    // An id with no measurement gives 0, yet the header still records the id that was asked for.
    EXPECT_EQ(run.Prepare(), 0);
    EXPECT_EQ(run.m_header.MeasID, 999999);

    // A measurement whose examinee row is gone reads as empty texts: an adult
    // woman (no birthday, no sex) without a name.
    int orphan = data.AddMeasurement(987654, NoonOf(2025, 6, 15));
    ReportRun lost;
    lost.m_nMeasID = orphan;
    ASSERT_EQ(lost.Prepare(), 1);
    EXPECT_EQ(lost.m_header.Name, "");
    EXPECT_TRUE(lost.m_header.Female);
    EXPECT_EQ(lost.m_header.ShowColumn, "IfShow_F");
    // Nothing precedes the parentheses, since no body type is read for a missing examinee.
    EXPECT_EQ(lost.m_header.BodyType, "(170cm,65.5kg)");

    // With the database file removed, Prepare returns 0 and records a single connection error.
    fs::remove("Data.dll");
    ReportRun none;
    none.m_nMeasID = 1;
    EXPECT_EQ(none.Prepare(), 0);
    auto messages = base::TakeRecordedMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "データベース接続エラー!");
    // The failed open does not create the file.
    EXPECT_FALSE(fs::exists("Data.dll"));
}

TEST_F(ReportRunTest, FirstMeasurementDrawsSeededValues)
{
    Measured m = FirstMeasurement(data);
    ReportRun run;
    // A full pass reports exactly kStepCount steps.
    EXPECT_EQ(Generate(m.meas, &run), ReportRun::kStepCount);

    // Every system is seeded with the clock at its start, so each follows the
    // sequence of a generator seeded with kNow.
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    for (int t : {0, 4, 12, 39}) {
        GetSystemItems(t, names, ranges);
        base::Lcg random(static_cast<std::uint32_t>(kNow));
        std::vector<double> expected;
        for (int i = 0; i < ItemCounts[t]; ++i)
            expected.push_back(reports::DrawFirstValue(random, ranges[i], t, i, 30, 75, 90));
        EXPECT_EQ(Values(t, m.meas), expected) << "system " << t;
    }
    // Pinned: the first values of system 0 for this clock. The first is worked
    // out by hand: draws 20673 and 27585; K 73 -> band 0 [48.264, 65.371];
    // width 17106 (17107 truncated below by binary rounding); 48.264 + 27585 % 17106 / 1000.
    std::vector<double> s0 = Values(0, m.meas);
    ASSERT_GE(s0.size(), 3u);
    // Seventeen significant digits show the exact double, so any change in rounding fails here.
    // For the first value, 27585 % 17106 is 10479, which gives 48.264 + 10.479 = 58.743.
    EXPECT_EQ(base::FormatSignificant(s0[0], 17), "58.743000000000002");
    EXPECT_EQ(base::FormatSignificant(s0[1], 17), "63.227000000000004");
    EXPECT_EQ(base::FormatSignificant(s0[2], 17), "0.83899999999999997");

    // The value table shows each stored value with its item's decimals.
    GetSystemItems(0, names, ranges);
    std::string page = ReadPage("Temp/Result01.htm");
    const std::string d = base::FormatFixed(ranges[0].decimals, 0);
    // The row must appear verbatim. It holds the item name, the range and the value at three
    // decimals, and the level mark ClassifyValue gives the value.
    EXPECT_NE(page.find(std::string("<TD class=td align=middle>") + names[0] + "</TD><TD class=td align=middle>" +
                        base::FormatFixed(ranges[0].low, 3) + " - " + base::FormatFixed(ranges[0].high, 3) +
                        "</TD><TD class=td align=middle>" + base::FormatFixed(s0[0], 3) + "</TD><TD class=td align=middle>" +
                        FormatLevelMark(run.m_nIfCanChu != 0, ClassifyValue(s0[0], &ranges[0]), 0, 0) + "</TD></TR>"),
              std::string::npos);
    // One table row per item of system 0.
    EXPECT_EQ(CountOf(page, "<TR class=td align=left bgcolor=ebf5fb>"), ItemCounts[0]);
}

TEST_F(ReportRunTest, SecondRunChangesNothing)
{
    Measured m = FirstMeasurement(data);
    Generate(m.meas);
    auto first = Snapshot(m.meas);
    ASSERT_FALSE(first["ReportValue01"].empty());
    ASSERT_FALSE(first["ReportValueAll"].empty());

    // Three days later, a second run for the same measurement must leave every row and every page
    // unchanged.
    base::SetFixedClock(kNow + 3 * kDay + 17); // a later run draws nothing new
    Generate(m.meas);
    EXPECT_EQ(Snapshot(m.meas), first);
}

TEST_F(ReportRunTest, LaterMeasurementDriftsFromTheLatestOne)
{
    Measured m = FirstMeasurement(data);
    base::SetFixedClock(kNow);
    Generate(m.meas);
    std::vector<double> previous = Values(0, m.meas);

    int later = data.AddMeasurement(m.examer, NoonOf(2025, 6, 18));
    base::SetFixedClock(kNow + 3 * kDay + 60); // three days and a minute later
    Generate(later);

    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    GetSystemItems(0, names, ranges);
    // The drift is seeded with the later clock and starts from the first measurement's values.
    base::Lcg random(static_cast<std::uint32_t>(kNow + 3 * kDay + 60));
    std::vector<double> expected;
    for (int i = 0; i < ItemCounts[0]; ++i)
        expected.push_back(reports::DriftValue(random, ranges[i], previous[static_cast<std::size_t>(i)], 3));
    std::vector<double> drifted = Values(0, later);
    EXPECT_EQ(drifted, expected);
    // Pinned drifted value for system 0's first item at this clock.
    EXPECT_EQ(base::FormatSignificant(drifted[0], 17), "58.670999999999999");

    // The latest row is the one with the highest MeasID, whatever its date: a
    // third measurement dated before the second drifts from the second.
    int third = data.AddMeasurement(m.examer, NoonOf(2025, 6, 1));
    base::SetFixedClock(kNow + 4 * kDay);
    Generate(third);
    GetSystemItems(1, names, ranges);
    std::vector<double> second1 = Values(1, later);
    // Reseeded at the new clock, the expected values drift from system 1 of the second
    // measurement, not the first.
    random.Seed(static_cast<std::uint32_t>(kNow + 4 * kDay));
    for (int i = 0; i < ItemCounts[1]; ++i)
        EXPECT_EQ(Values(1, third)[static_cast<std::size_t>(i)],
                  reports::DriftValue(random, ranges[i], second1[static_cast<std::size_t>(i)], 1));
}

TEST_F(ReportRunTest, System8StoresTextsAndShowsThemInBlue)
{
    Measured m = FirstMeasurement(data);
    Generate(m.meas);
    auto rows = data.Rows("select Value01,Value02,Value03,Value04,Value05 from ReportValue09 where MeasID=?",
                          {Int(m.meas)});
    ASSERT_EQ(rows.size(), 1u);
    // System 8, stored in ReportValue09, keeps texts rather than numbers.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"方向なし", "方向なし", "u0.13", "+", "25%"}));

    std::string page = ReadPage("Temp/Result09.htm");
    // The text checks below apply only when report 09 is shown.
    if (page.empty())
        GTEST_SKIP() << "report 09 is not shown to this examinee";
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    GetSystemItems(8, names, ranges);
    const std::string values[] = {"方向なし", "u0.13", "+", "25%"};
    // Each of the four texts must appear with its range text from ItemRangeTexts8 and the value
    // inside a blue font tag.
    for (int k = 0; k < 4; ++k)
        EXPECT_NE(page.find(std::string("<TD class=td align=middle>") + names[k] + "</TD><TD class=td align=middle>" +
                            ItemRangeTexts8[k] + "</TD><TD class=td align=middle><font color=0000FF>" + values[k] +
                            "</font></TD></TR>"),
                  std::string::npos)
            << k;
    EXPECT_EQ(CountOf(page, "<TD class=td><STRONG>"), 3);
}

// A man of 55 with body type ZS: thresholds 40 and 65, so many values leave the normal band.
DataFolder::Examinee Older()
{
    DataFolder::Examinee e;
    e.bzhw = "ZS";
    e.birthday = NoonOf(1970, 3, 1);
    return e;
}

TEST_F(ReportRunTest, SummaryRowsHoldEveryGradedItem)
{
    Measured m = FirstMeasurement(data, Older());
    ReportRun run;
    Generate(m.meas, &run);

    // Expected rows from the stored values: systems 8 and 11 never get any.
    std::multiset<std::string> expected;
    std::map<std::string, int> perType;
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    for (int t = 0; t < 40; ++t) {
        // Systems 8 and 11 are left out, since they add no summary rows.
        if (t == 8 || t == 11)
            continue;
        GetSystemItems(t, names, ranges);
        std::vector<double> values = Values(t, m.meas);
        // A system whose report is not shown must have no stored values at all.
        if (run.m_entries[t].Show != "-1") {
            EXPECT_TRUE(values.empty()) << "hidden system " << t << " has no values";
            continue;
        }
        ASSERT_EQ(values.size(), static_cast<std::size_t>(ItemCounts[t]));
        for (int i = 0; i < ItemCounts[t]; ++i) {
            std::string letter, word;
            // GradeLetter sets the letter and its word from the item's range; items graded D get
            // no summary row.
            GradeLetter(&ranges[i], letter, word, values[static_cast<std::size_t>(i)]);
            if (letter == "D")
                continue;
            int d = static_cast<int>(ranges[i].decimals);
            // Built in the same shape as the stored row. For example, item 0 of system 0 reads
            // "R01|name|item|low - high|value|word|letter", with the range at the item's decimals
            // and the value at 17 significant digits.
            expected.insert("R" + base::FormatPadded(t + 1, 2) + "|" + run.m_entries[t].Name + "|" + names[i] + "|" +
                            base::FormatFixed(ranges[i].low, d) + " - " + base::FormatFixed(ranges[i].high, d) + "|" +
                            base::FormatSignificant(values[static_cast<std::size_t>(i)], 17) + "|" + word + "|" +
                            letter);
            ++perType[letter];
        }
    }
    std::multiset<std::string> stored;
    for (const auto& row : data.Rows("select ReportNo,System,Item,ValueRange,Value,ValueResult,Type from "
                                     "ReportValueAll where MeasID=?",
                                     {Int(m.meas)})) {
        std::string line;
        for (const auto& cell : row)
            line += (line.empty() ? "" : "|") + cell;
        stored.insert(line);
    }
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(perType["A"], 0); // a first measurement reaches the worst band only at its very edge
    // Counts pinned for this examinee at the fixed clock.
    EXPECT_EQ(perType["B"], 83);
    EXPECT_EQ(perType["C"], 43);
}

TEST_F(ReportRunTest, SummaryTablesListOnlyGradeBWithSpans)
{
    Measured m = FirstMeasurement(data, Older());
    ReportRun run;
    Generate(m.meas, &run);

    // Grade B rows per shown report that has its advice row, in display order.
    auto reports = data.Rows("select r.ReportNo,r.ReportName,p.Suggest from ReportList r left join Product p on "
                             "r.ReportNo=p.ReportNo where r.IfShow_M<0 and r.ReportNo<'R80' and p.Type='B' order by "
                             "r.ShowOrder");
    std::string overall = ReadPage("Temp/ResultAll.htm");
    ASSERT_FALSE(overall.empty());
    int listed = 0;
    for (const auto& report : reports) {
        auto b = data.Rows("select Item,ValueRange,Value from ReportValueAll where ReportNo=? and Type='B' and MeasID=?",
                           {db::Variant::Text(report[0]), Int(m.meas)});
        if (b.empty()) {
            // A report without grade B rows must not appear in the overall table.
            EXPECT_EQ(overall.find(">" + report[1] + "</TD>"), std::string::npos) << report[0];
            continue;
        }
        // The report and advice cells span one row per grade B item.
        const std::string span = base::FormatInt(static_cast<long long>(b.size()));
        EXPECT_NE(overall.find("<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle rowspan=" + span + ">" +
                               report[1] + "</TD>"),
                  std::string::npos)
            << report[0];
        EXPECT_NE(overall.find("<TD class=td align=left rowspan=" + span + " width=200>" + report[2] + "</TD></TR>"),
                  std::string::npos)
            << report[0];
        for (const auto& row : b) {
            double value = 0;
            // The value is stored as text. It is parsed back and printed at 15 significant digits,
            // as the page shows it.
            std::from_chars(row[2].data(), row[2].data() + row[2].size(), value);
            EXPECT_NE(overall.find("<TD class=td align=middle>" + row[0] + "</TD><TD class=td align=middle>" + row[1] +
                                   "</TD><TD class=td align=middle>" + base::FormatSignificant(value, 15) + "</TD>"),
                      std::string::npos);
        }
        listed += static_cast<int>(b.size());
    }
    ASSERT_GT(listed, 0) << "the fixed clock should give some grade B rows";
    // Only grade B rows use this row style, so the total must match exactly.
    EXPECT_EQ(CountOf(overall, "<TR class=td align=left bgcolor=ebf5fb>"), listed);

    // The expert summary hides range and value, the hand summary shows them without advice.
    std::string expert = ReadPage("Temp/Result80.htm");
    std::string hand = ReadPage("Temp/Result81.htm");
    // The expert and hand pages are checked only when their report is shown.
    if (run.m_entries[40].Show == "-1") {
        EXPECT_NE(expert.find("<font size=6>エキスパート分析レポート</font>"), std::string::npos);
        EXPECT_EQ(CountOf(expert, "<TR class=td align=left bgcolor=ebf5fb>"), listed);
        // Each expert row shows blank range and value cells.
        EXPECT_EQ(CountOf(expert, "<TD class=td align=middle>&nbsp;</TD><TD class=td align=middle>&nbsp;</TD>"), listed);
    }
    if (run.m_entries[41].Show == "-1") {
        EXPECT_NE(hand.find("<font size=6>手分析レポート</font>"), std::string::npos);
        // The hand page blanks every advice cell that the overall page fills.
        EXPECT_EQ(CountOf(hand, "width=200>&nbsp;</TD>"), CountOf(overall, "width=200>"));
    }
}

TEST_F(ReportRunTest, HiddenReportsLeaveNoPage)
{
    Measured m = FirstMeasurement(data);
    data.Execute("update ReportList set IfShow_M=0 where ReportNo='R05'");
    // A flag of 1 still counts as shown, so report 06 keeps its page.
    data.Execute("update ReportList set IfShow_M=1 where ReportNo='R06'");
    // A stale page of a hidden report must be deleted.
    WriteHtmlFile("Temp/Result05.htm", "stale");
    ReportRun run;
    Generate(m.meas, &run);

    EXPECT_EQ(run.m_entries[4].Show, "0");
    EXPECT_FALSE(fs::exists("Temp/Result05.htm"));
    EXPECT_TRUE(fs::exists("Temp/Result06.htm"));
    // Values of hidden systems are not generated, and the one-page file skips them.
    EXPECT_TRUE(Values(4, m.meas).empty());
    std::string one = ReadPage("Temp/ResultOne.htm");
    EXPECT_EQ(one.find("(" + run.m_entries[4].Name + ") 分析レポート"), std::string::npos);
    EXPECT_NE(one.find("(" + run.m_entries[5].Name + ") 分析レポート"), std::string::npos);
    for (const ReportEntry& e : run.m_entries)
        EXPECT_EQ(fs::exists("Temp/Result" + e.No + ".htm"), e.Show == "-1") << e.No;
}

TEST_F(ReportRunTest, BlocksFollowTheSettingsExceptOnTheOnePage)
{
    Measured m = FirstMeasurement(data);
    // A flag of 1 still counts as shown, so report 01's page is written.
    data.Execute("update ReportList set IfShow_M=1 where ReportNo='R01'");
    data.Execute("update SetValue set ReportStandard=0, ReportShuoMing=0");
    Generate(m.meas);
    std::string page = ReadPage("Temp/Result01.htm");
    EXPECT_EQ(page.find("<STRONG>参照基準:</STRONG>"), std::string::npos);
    EXPECT_EQ(page.find("<B>項目の説明</B>"), std::string::npos);
    std::string one = ReadPage("Temp/ResultOne.htm");
    // The one-page file always carries the legend and the item descriptions, whatever the
    // settings.
    EXPECT_NE(one.find(FormatLegend()), std::string::npos);
    EXPECT_NE(one.find("<B>項目の説明</B>"), std::string::npos);
    // The last 15 characters close the page, so it was written to the end.
    EXPECT_EQ(one.substr(one.size() - 15), "</body>\n</html>");

    data.Execute("update SetValue set ReportStandard=1, ReportShuoMing=1");
    Generate(m.meas);
    page = ReadPage("Temp/Result01.htm");
    EXPECT_NE(page.find(FormatLegend()), std::string::npos);
    EXPECT_NE(page.find("<B>項目の説明</B>"), std::string::npos);
    // The descriptions come before the closing note.
    EXPECT_LT(page.find("<B>項目の説明</B>"), page.find("本測定結果は参照目的であり"));
}

TEST_F(ReportRunTest, OperatorTextsAreEscaped)
{
    DataFolder::Examinee e;
    e.name = "<b>O'Neil & Co</b>";
    Measured m;
    m.examer = data.AddExaminee(e);
    // The height is given as the text "170<br>", so the body type line is built from operator
    // text.
    m.meas = data.AddMeasurement(m.examer, NoonOf(2025, 6, 15), "170<br>", "65.5");
    Generate(m.meas);
    std::string overall = ReadPage("Temp/ResultAll.htm");
    // All four characters <, >, ' and & are escaped.
    EXPECT_NE(overall.find("名前: &lt;b&gt;O&#39;Neil &amp; Co&lt;/b&gt;</td>"), std::string::npos);
    EXPECT_NE(overall.find("(170&lt;br&gt;cm,65.5kg)"), std::string::npos);
    EXPECT_EQ(overall.find("<b>O'Neil"), std::string::npos);
}

TEST_F(ReportRunTest, TypedAdviceIsTextWithItsLineBreaks)
{
    // As the advice editor stores it: mark-up characters and line breaks as typed.
    data.Execute("update Product set Suggest=? where Type='B'",
                 {db::Variant::Text("塩分 < 6g & 脂肪\r\n一日30分\n<b>歩く</b>\r")});
    Measured m = FirstMeasurement(data, Older());
    Generate(m.meas);
    // CRLF, a bare LF and a lone trailing CR each become one <br/>, and the mark-up is escaped:
    // "\r\n" after 脂肪 gives one break, and the final "\r" gives the last one.
    const std::string cell = " width=200>塩分 &lt; 6g &amp; 脂肪<br/>一日30分<br/>&lt;b&gt;歩く&lt;/b&gt;<br/></TD></TR>";
    for (const char* page : {"Temp/ResultAll.htm", "Temp/ResultOne.htm"}) {
        const std::string html = ReadPage(page);
        EXPECT_GT(CountOf(html, cell), 0) << page;
        EXPECT_EQ(html.find("<b>歩く"), std::string::npos) << page;
        // No carriage return is left in the page.
        EXPECT_EQ(html.find('\r'), std::string::npos) << page;
    }
}

TEST_F(ReportRunTest, WithoutWindowWritesReportsAndSummaryRowsOnly)
{
    Measured m = FirstMeasurement(data);
    ReportRun run;
    run.m_nMeasID = m.meas;
    ASSERT_EQ(run.Prepare(), 1);
    run.RunWithoutWindow();
    // The first three entries and the last must have pages exactly when shown.
    for (int index : {0, 1, 2, 42}) {
        const ReportEntry& e = run.m_entries[static_cast<std::size_t>(index)];
        EXPECT_EQ(fs::exists("Temp/Result" + e.No + ".htm"), e.Show == "-1") << e.No;
    }
    // The summary and one-page files are not written without the window.
    for (const char* name : {"80", "81", "All", "One"})
        EXPECT_FALSE(fs::exists(ResultPagePath(name))) << name;
    // The summary rows are still stored.
    EXPECT_FALSE(data.Rows("select * from ReportValueAll where MeasID=?", {Int(m.meas)}).empty());
}

TEST_F(ReportRunTest, DatabaseFaultsStayInsideTheirPage)
{
    Measured m = FirstMeasurement(data);
    data.Execute("update ReportList set IfShow_M=1 where ReportNo in ('R01','R02')");
    // Without ReportValue02, system 1's queries fail while the rest of the run continues.
    data.Execute("drop table ReportValue02");
    ReportRun run;
    // The run still reports every step.
    EXPECT_EQ(Generate(m.meas, &run), ReportRun::kStepCount);
    auto messages = base::TakeRecordedMessages();
    EXPECT_FALSE(messages.empty()) << "the missing table is reported";

    // Report 02 is written with its table head only; the others are complete.
    std::string page = ReadPage("Temp/Result02.htm");
    // Page 02 has its table head but no value rows, and it is still closed properly.
    EXPECT_NE(page.find(FormatTableHead(true)), std::string::npos);
    EXPECT_EQ(page.find("<TR class=td align=left bgcolor=ebf5fb>"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 15), "</body>\n</html>");
    // System 0 is stored in full.
    EXPECT_EQ(Values(0, m.meas).size(), static_cast<std::size_t>(ItemCounts[0]));
    EXPECT_TRUE(fs::exists("Temp/ResultOne.htm"));
}

TEST_F(ReportRunTest, OnlyTheFirst43ReportsAreUsed)
{
    Measured m = FirstMeasurement(data);
    // A 44th row sorts before R99 and pushes it out; its number names no system.
    data.Execute("insert into ReportList (ReportNo, ReportName, ShowOrder, Sex, IfShow_M, IfShow_F, IfShow_C) "
                 "values ('R98', '余分', 44, 'P', 1, 1, 1)");
    ReportRun run;
    EXPECT_EQ(Generate(m.meas, &run), ReportRun::kStepCount);
    // The extra row is the 43rd by order, so entry 42 becomes 98 and R99 is dropped.
    EXPECT_EQ(run.m_entries[42].No, "98");
    EXPECT_FALSE(fs::exists("Temp/Result99.htm"));
    std::string extra = ReadPage("Temp/Result98.htm");
    EXPECT_NE(extra.find("(余分) 分析レポート"), std::string::npos);
    // Report 98 gets its title but no value rows.
    EXPECT_EQ(extra.find("<TR class=td align=left bgcolor=ebf5fb>"), std::string::npos);

    // With fewer rows the missing entries stay empty and only delete "Temp/Result.htm".
    data.Execute("delete from ReportList where ReportNo in ('R98','R99','R81')");
    WriteHtmlFile("Temp/Result.htm", "stale");
    ReportRun fewer;
    Generate(m.meas, &fewer);
    // Deleting three of the 44 rows leaves 41, so entries 41 and 42 have an empty number. Entry 41
    // keeps the name it had before any row was read.
    EXPECT_EQ(fewer.m_entries[41].No, "");
    EXPECT_EQ(fewer.m_entries[41].Name, "手分析レポート");
    // The empty number makes the page path "Temp/Result.htm", which is deleted.
    EXPECT_FALSE(fs::exists("Temp/Result.htm"));
    EXPECT_TRUE(fs::exists("Temp/ResultOne.htm"));
}
