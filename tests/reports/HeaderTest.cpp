/*
 * Tests three things: OLE dates, whole-year ages and the report header block. OLE dates are
 * doubles counting days from 1899/12/30, read from text or variants and formatted back to text.
 * Ages are counted in whole years between two such dates, with invalid dates taking part as -1 for
 * year, month and day. The header block is HTML filled from a ReportHeader. Ole parses text
 * through VariantToOleDate, so a bad date in a table fails its own expectation and the remaining
 * cases still run.
 */
#include "app/reports/OleDate.h"
#include "app/reports/ReportHeader.h"

#include <gtest/gtest.h>

namespace {

// Returns the parsed date, or 0 (the epoch) after a non-fatal failure that names the text.
double Ole(const char* text)
{
    auto d = reports::VariantToOleDate(db::Variant::Text(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(0);
}

} // namespace

TEST(AgeInYears, CountsWholeYears)
{
    struct Case {
        const char* birthday;
        const char* date;
        int age;
    };
    // Cases cover a birthday that has passed, one still to come, 29 February in a common year, a
    // time of day one minute short of the birthday, and dates before the epoch.
    const Case cases[] = {
        {"2015/06/15", "2025/06/15", 10},
        {"2015/06/15", "2025/06/14", 9},
        {"2015/06/15", "2025/07/01", 10},
        {"2015/06/15", "2025/05/30", 9},
        {"2016/02/29", "2025/02/28", 8}, // a 29 February birthday is not reached on the 28th
        {"2016/02/29", "2025/03/01", 9},
        {"1970/12/31 23:59", "2025/12/31 00:00", 55},
        {"1899/12/29 06:00", "1899/12/30", 0}, // dates before the OLE epoch
    };
    for (const Case& c : cases)
        EXPECT_EQ(AgeInYears(Ole(c.birthday), Ole(c.date)), c.age) << c.birthday << " " << c.date;

    // An invalid date counts -1 for its year, month and day.
    EXPECT_EQ(AgeInYears(std::nullopt, Ole("2025/06/15")), 2025 - (-1));
    // With the date invalid, -1 - 2015 = -2016, and month -1 falls before June, so one more year
    // comes off: -2017.
    EXPECT_EQ(AgeInYears(Ole("2015/06/15"), std::nullopt), -1 - 2015 - 1);
    // 1e12 days is outside the date range, so the birthday counts as invalid and the result
    // matches the one above.
    EXPECT_EQ(AgeInYears(1e12, Ole("2025/06/15")), 2026); // out of the date range is invalid too
}

TEST(OleDate, PartsTextsAndVariants)
{
    EXPECT_DOUBLE_EQ(Ole("1899/12/30"), 0.0);
    // 45823 days after the epoch, plus 0.75 of a day for 18:00.
    EXPECT_DOUBLE_EQ(Ole("2025-06-15 18:00"), 45823.75);
    EXPECT_EQ(reports::FormatOleDate(45823.75), "2025/06/15 18:00");
    // 29.6 s rounds to 30 s, which the minute text does not show.
    EXPECT_EQ(reports::FormatOleDate(45823.75 + 29.6 / 86400), "2025/06/15 18:00"); // rounds to the second
    // 59.6 s rounds to 60 s and carries into the minute: 18:01.
    EXPECT_EQ(reports::FormatOleDate(45823.75 + 59.6 / 86400), "2025/06/15 18:01");
    // -1 is the day before the epoch, and the .25 is counted forward from that day's start, giving
    // 06:00.
    EXPECT_EQ(reports::FormatOleDate(-1.25), "1899/12/29 06:00");
    EXPECT_EQ(reports::FormatOleDate(std::nullopt), "");

    // Rejected: empty, non-date, month 13, 31 April, mixed separators, hour 25 and trailing
    // characters.
    for (const char* bad : {"", "abc", "2025/13/01", "2025/04/31", "2025/06-15", "2025/06/15 25:00", "2025/06/15x"})
        EXPECT_FALSE(reports::VariantToOleDate(db::Variant::Text(bad)).has_value()) << bad;
    EXPECT_FALSE(reports::VariantToOleDate(db::Variant()).has_value());
    // Date and Double variants pass through unchanged.
    EXPECT_EQ(reports::VariantToOleDate(db::Variant::Date(45000.5)), 45000.5);
    EXPECT_EQ(reports::VariantToOleDate(db::Variant::Double(45000.25)), 45000.25);
}

TEST(ReportHeader, FormatHtmlFillsTheBlock)
{
    ReportHeader h;
    // The angle brackets check HTML escaping in the name cell.
    h.Name = "山田 <太郎>";
    h.Female = true;
    h.Age = 42;
    h.BodyType = "標準(170cm,65.5kg)";
    h.MeasDate = "2025/06/15 18:00";

    // With false, the title is wrapped in parentheses and followed by 分析レポート; with true (below),
    // it is used as given.
    std::string block = h.FormatHtml("肝機能", false);
    // rfind from position 0 returns 0 only when the block starts with this prefix.
    EXPECT_EQ(block.rfind("<table cellSpacing=4 cellPadding=0 width=600 align=Center border=0><tr><td align=middle "
                          "colspan=3><font size=6>(肝機能) 分析レポート</font></td></tr><tr><td width=100% colspan=3>",
                          0),
              0u);
    EXPECT_NE(block.find("<td width=30%>名前: 山田 &lt;太郎&gt;</td>"), std::string::npos);
    EXPECT_NE(block.find("<td width=30% align=center>性別: 女性</td>"), std::string::npos);
    EXPECT_NE(block.find("<td width=30% align=center>年齢: 42</td>"), std::string::npos);
    EXPECT_NE(block.find("<td width=50% align=left>体型: 標準(170cm,65.5kg)</td>"), std::string::npos);
    EXPECT_NE(block.find("<td width=50% align=right>測定日時: 2025/06/15 18:00</td>"), std::string::npos);
    EXPECT_EQ(block.substr(block.size() - 9), "</table>\n");
    // No printf-style placeholder is left unfilled.
    EXPECT_EQ(block.find("%c"), std::string::npos);

    h.Female = false;
    std::string plain = h.FormatHtml("総合レポート", true);
    EXPECT_NE(plain.find("<font size=6>総合レポート</font>"), std::string::npos);
    EXPECT_NE(plain.find("性別: 男性"), std::string::npos);
}
