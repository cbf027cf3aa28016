/*
 * Tests the comparison report. ComparisonLevel picks a mark level by comparing a value with the
 * lower bound of its range text. WriteComparisonFile writes Temp/ContrastNN.htm with the grade-B
 * rows of one measurement grouped by system, and returns its date. CChildPara.Compare puts two
 * measurements side by side, each with a date label and a browser, plus print, save and back
 * buttons. The fixture gives one examinee two measurements and fills ReportValueAll with rows the
 * table must list or leave out.
 */
#include "app/reports/CChildPara.h"
#include "app/reports/ComparisonPage.h"
#include "app/reports/HtmlFragments.h"
#include "platform/ui/Controls.h"
#include "tests/platform/WebTestSupport.h"
#include "tests/reports/PagesSupport.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Level 2 means the value lies below the lower bound of "low - high" text. Any other value gives
// 6. Text without " - " has a lower bound of 0, and an unreadable value reads as 0.
TEST(ComparisonLevel, BelowTheLowerBoundIsLevelTwo)
{
    const struct {
        const char* range;
        const char* value;
        int level;
    } cases[] = {
        {"12.5 - 20.3", "10.1", 2}, {"12.5 - 20.3", "12.5", 6}, {"12.5 - 20.3", "15", 6},
        {"12.5 - 20.3", "25", 6},   {"正常", "0", 6},            {"正常", "7.5", 6},
        {"-3 - 3", "-4", 2},        {" - 3", "-1", 2},            {"12.5 - 20.3", "abc", 2},
        {"", "0", 6},               {"12.5-20.3", "1", 6}, // no " - ": lower bound 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComparisonLevel(c.range, c.value), c.level) << c.range << " / " << c.value;
}

// Only a plain decimal in front is read: "inf" and "nan" give 0, while an exponent such as "1e2"
// is accepted.
TEST(ComparisonLevel, LeadingNumberReadsOnlyTheNumberInFront)
{
    const struct {
        const char* text;
        double number;
    } cases[] = {{"12.5", 12.5}, {" 7 kg", 7.0}, {"-2.25x", -2.25}, {"+3", 3.0}, {".5", 0.5},
                 {"", 0.0},      {"abc", 0.0},   {"inf", 0.0},     {"nan", 0.0}, {"1e2", 100.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.number) << c.text;
}

class ComparisonPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Ready());
        examer = folder.AddExaminee({});
        newer = folder.AddMeasurement(examer, db::OleDateFromParts({2025, 6, 15, 9, 5, 0}));
        older = folder.AddMeasurement(examer, db::OleDateFromParts({2024, 12, 1, 16, 40, 30}));
        // With this setting at -1, the rows below show image marks.
        folder.Execute("update SetValue set IfCanChu=-1");
        // The newer measurement: three listed items in one system, one in another,
        // rows the table leaves out (grade A, the summaries, body composition),
        // and a row of the older measurement.
        Row(newer, "R01", "心臓・脳血管", "血液粘度", "12.5 - 20.3", 10.1, "B");
        Row(newer, "R01", "心臓・脳血管", "コレステロール", "12.5 - 20.3", 12.5, "B");
        Row(newer, "R01", "心臓・脳血管", "中性脂肪", "12.5 - 20.3", 25, "B");
        Row(newer, "R01", "心臓・脳血管", "血圧", "1 - 2", 1.5, "A");
        Row(newer, "R07", "肺機能", "肺活量", "正常", 0, "B");
        Row(newer, "R99", "体成分分析", "体脂肪", "1 - 2", 0.5, "B");
        Row(newer, "R80", "エキスパート分析レポート", "総合", "1 - 2", 0.5, "B");
        Row(older, "R01", "心臓・脳血管", "別の測定", "1 - 2", 0.5, "B");
    }

    // Inserts one result row with an empty ValueResult.
    void Row(int meas, const char* no, const char* system, const char* item, const char* range, double value,
             const char* type)
    {
        folder.Execute("insert into ReportValueAll (MeasID, ReportNo, System, Item, ValueRange, Value, ValueResult, "
                       "Type) values (?, ?, ?, ?, ?, ?, '', ?)",
                       {db::Variant::Integer(meas), db::Variant::Text(no), db::Variant::Text(system),
                        db::Variant::Text(item), db::Variant::Text(range), db::Variant::Double(value),
                        db::Variant::Text(type)});
    }

    PagesFolder folder;
    int examer = 0, newer = 0, older = 0;
};

TEST_F(ComparisonPage, TableListsGradeBItemsSystemBySystem)
{
    ReportHeader header;
    std::optional<std::string> date;
    // Returns 1 once the file is written, and fills the date and the header's MeasID.
    ASSERT_EQ(WriteComparisonFile(newer, 1, header, date), 1);
    EXPECT_EQ(date, "2025-06-15 09:05");
    EXPECT_EQ(header.MeasID, newer);

    // The first row of each system carries rowspan equal to its item count, 3 and then 1. The
    // value 10.1 is below 12.5 and gets YC02; the other items get YC06. The grade-A row, the R99
    // and R80 rows and the older measurement's row are absent.
    const std::string rows =
        "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle rowspan=3>心臓・脳血管</TD>"
        "<TD class=td align=middle>血液粘度</TD><TD class=td align=middle>12.5 - 20.3</TD>"
        "<TD class=td align=middle>10.1</TD><TD class=td align=middle width=200><image src=YC02.png border=0></TD></TR>"
        "<TR class=td align=left bgcolor=ebf5fb>"
        "<TD class=td align=middle>コレステロール</TD><TD class=td align=middle>12.5 - 20.3</TD>"
        "<TD class=td align=middle>12.5</TD><TD class=td align=middle width=200><image src=YC06.png border=0></TD></TR>"
        "<TR class=td align=left bgcolor=ebf5fb>"
        "<TD class=td align=middle>中性脂肪</TD><TD class=td align=middle>12.5 - 20.3</TD>"
        "<TD class=td align=middle>25</TD><TD class=td align=middle width=200><image src=YC06.png border=0></TD></TR>"
        "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle rowspan=1>肺機能</TD>"
        "<TD class=td align=middle>肺活量</TD><TD class=td align=middle>正常</TD>"
        "<TD class=td align=middle>0</TD><TD class=td align=middle width=200><image src=YC06.png border=0></TD></TR>";
    EXPECT_EQ(ReadPage("Temp/Contrast01.htm"), FormatPageHead() + FormatSummaryHead(false) + rows + FormatPageEnd());

    // Side 2 of a measurement without listed items: the head row only; the
    // marks are coloured words when the setting says so.
    folder.Execute("update SetValue set IfCanChu=0");
    // The date is cleared, so the check below shows a failed write leaves it unset.
    date.reset();
    // There is no such measurement, so the write returns 0.
    ASSERT_EQ(WriteComparisonFile(older + 100, 2, header, date), 0);
    EXPECT_FALSE(date.has_value());
    folder.Execute("delete from ReportValueAll where MeasID=?", {db::Variant::Integer(older)});
    // With its rows deleted, the older measurement still writes a page, holding only the head.
    ASSERT_EQ(WriteComparisonFile(older, 2, header, date), 1);
    EXPECT_EQ(date, "2024-12-01 16:40");
    EXPECT_EQ(ReadPage("Temp/Contrast02.htm"), FormatPageHead() + FormatSummaryHead(false) + FormatPageEnd());
    EXPECT_TRUE(PagesFolder::Messages().empty());
}

TEST_F(ComparisonPage, ShowsBothSidesAndActsOnBoth)
{
    CChildPara page;
    page.resize(1280, 720);
    page.show();
    page.Compare(newer, older);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(ui::FindControl<QLabel>(&page, 1164)->text(), QStringLiteral("2025-06-15 09:05"));
    EXPECT_EQ(ui::FindControl<QLabel>(&page, 1165)->text(), QStringLiteral("2024-12-01 16:40"));
    EXPECT_EQ(page.m_browser1.GetLocationURL().toString(), PageAddress("Temp/Contrast01.htm"));
    EXPECT_EQ(page.m_browser2.GetLocationURL().toString(), PageAddress("Temp/Contrast02.htm"));
    ASSERT_TRUE(page.m_browser1.Browser().waitForLoad());
    EXPECT_TRUE(PlainText(page.m_browser1.Browser()).contains(QStringLiteral("血液粘度")));
    ASSERT_TRUE(page.m_browser2.Browser().waitForLoad());
    EXPECT_TRUE(PlainText(page.m_browser2.Browser()).contains(QStringLiteral("別の測定")));
    // The two browsers are stacked: the first runs from y 1 to 359, and the second from 362 to
    // 720, the bottom of the 720-high page.
    EXPECT_EQ(page.m_browser1.geometry(), QRect(150, 1, 1040, 358));
    EXPECT_EQ(page.m_browser2.geometry(), QRect(150, 362, 1040, 358));

    // A side that cannot be written stays blank, its date too.
    page.Compare(newer, newer + 100);
    EXPECT_EQ(ui::FindControl<QLabel>(&page, 1164)->text(), QStringLiteral("2025-06-15 09:05"));
    EXPECT_EQ(ui::FindControl<QLabel>(&page, 1165)->text(), QString());
    EXPECT_FALSE(page.m_browser2.GetLocationURL().toString().startsWith(QStringLiteral("file:")));

    // Print and save ask twice, upper side first.
    auto* print = ui::FindControl<QPushButton>(&page, CChildPara::kPrintId);
    auto* save = ui::FindControl<QPushButton>(&page, CChildPara::kSaveId);
    ASSERT_TRUE(print && save);
    // AnswerDialogs returns the class of each dialog it answered, in order.
    EXPECT_EQ(AnswerDialogs([&] { print->click(); }), (QStringList{QStringLiteral("QPrintDialog"), QStringLiteral("QPrintDialog")}));
    EXPECT_EQ(AnswerDialogs([&] { save->click(); }), (QStringList{QStringLiteral("FileDialog"), QStringLiteral("FileDialog")}));

    EXPECT_TRUE(BackGoesToTheListPage(ui::FindControl<QPushButton>(&page, CChildPara::kBackId)));
}

} // namespace
