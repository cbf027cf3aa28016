/*
 * Checks the body-composition page that BuildBodyCompositionPage makes from a stored row of 28
 * optional values and a ReportHeader. SampleRow and Man180 give one fixed examinee, and
 * AssessmentRow and BarImage rebuild the exact markup that the page is searched for. The tests
 * look for printed values, bar widths and labels, the order of sections and rulers, grade marks in
 * the assessment grid, escaping of typed header texts, and the empty page when a value is missing.
 * The last test reads the raw fragments from FormatBodyComposition, which still hold their
 * printf-style places.
 */
#include "app/catalogue/Vocabulary.h"
#include "app/reports/BodyComposition.h"
#include "app/reports/HtmlFragments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text of an assessment cell that carries no grade mark; a marked cell holds "#" instead.
const std::string kNoMark = "&nbsp;";

// A man of 180 cm and 63 kg whose stored row puts the muscle ratio at exactly
// 1.1 and the weight ratio at 0.9 (both standard), protein standard, fat low,
// minerals high.
ReportHeader Man180()
{
    ReportHeader h;
    // Height and weight stay text, as typed. The page prints them in the bars and derives its
    // ratios from their leading integers, so changing them changes the grades.
    h.Height = "180";
    h.Weight = "63";
    h.Female = false;
    return h;
}

BodyCompositionRow SampleRow()
{
    // Value01 to Value28 in order. Protein, mineral and fat are written as exact multiples of the
    // weight 63, and 27.720000000000006 / (63 * 0.4) is exactly 1.1 in doubles, so each grade
    // lands where the comment on Man180 says.
    const double values[28] = {27.3, 14.7, 63 * 0.18, 63 * 0.045 * 1.2, 63 * 0.17 * 0.5, 42.0, 27.720000000000006,
                               57.4, 63,  200,  255.55555555555554, 275, 212.5, 18.5, 0.85, 111, 24.2, 1608, 37.5,
                               0,    0,    0,    0,   62, -8, -8, 0, 78.3};
    BodyCompositionRow row;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Positions 19 to 22 (Value20 to Value23) stay empty, as in a computed row; the zeros in
        // the table at those positions are never used.
        if (i < 19 || i > 22)
            row[i] = values[i];
    }
    return row;
}

// One grid row: a name cell, then three cells in the order low, standard, high. A mark in the
// middle cell means a standard grade.
std::string AssessmentRow(const std::string& name, const std::string& a, const std::string& b, const std::string& c)
{
    return "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle>" + name +
           "</TD><TD class=td align=middle>" + a + "</TD><TD class=td align=middle>" + b +
           "</TD><TD class=td align=middle>" + c + "</TD></TR>";
}

// A bar as the page draws it: the image width first, then the shown text after a non-breaking
// space.
std::string BarImage(const std::string& width, const std::string& value)
{
    return "<img src=Mark.jpg width=" + width + " height=15 border=0/>&nbsp;<FONT size=3>" + value + "</FONT>";
}

TEST(BodyCompositionPage, ValuesAndBarsAreFilledIn)
{
    const std::string page = BuildBodyCompositionPage(SampleRow(), Man180());
    ASSERT_FALSE(page.empty());

    // Values as their shortest text: 42.0 reads 42.
    EXPECT_NE(page.find("(1)細胞内液(L)</TD><TD class=td align=middle>27.3</TD>"), std::string::npos);
    EXPECT_NE(page.find("(6)体内水分量=(1)+(2)=42</TD>"), std::string::npos);
    EXPECT_NE(page.find("<TD class=td align=mleftiddle colspan=2>(8)除脂肪体重=(7)+(4)=57.4</TD>"), std::string::npos);
    EXPECT_NE(page.find("&nbsp;(9)体重=(8)+(5)=63</TD>"), std::string::npos);

    // Bars: the header's own height and weight texts; the fat rate and
    // waist-to-hip widths worked out from the stored values.
    EXPECT_NE(page.find("1.身長(Cm)</FONT></TD><TD align=left width=475 colSpan=10 valign=center>" +
                        BarImage("200", "180cm")),
              std::string::npos);
    // The width comes from Value11, 255.55555555555554, printed at 15 significant digits. The
    // label uses the header's own weight text "63", not a stored value.
    EXPECT_NE(page.find(BarImage("255.555555555556", "63kg")), std::string::npos);
    // Value07 is 27.720000000000006, and at 15 significant digits it prints as 27.72.
    EXPECT_NE(page.find(BarImage("275", "27.72Kg")), std::string::npos);
    // The fat-rate bar is ten times the rate: 18.5 gives 185.
    EXPECT_NE(page.find(BarImage("185", "18.5%")), std::string::npos);
    // A waist-to-hip ratio of 0.85 is the bottom of the scale and gives width 200.
    EXPECT_NE(page.find("6.腹部脂肪率</FONT></TD><TD align=left width=475 colSpan=10 valign=center>" +
                        BarImage("200", "0.85")),
              std::string::npos);

    // Value16, Value17, Value18, Value25 and Value28, each followed by its unit.
    EXPECT_NE(page.find(">111%</TD>"), std::string::npos);
    EXPECT_NE(page.find(">24.2 Kg/M<sup>2</sup></TD>"), std::string::npos);
    EXPECT_NE(page.find(">1608 kcal</TD>"), std::string::npos);
    EXPECT_NE(page.find(">-8 Kg</TD>"), std::string::npos);
    EXPECT_NE(page.find("<STRONG>体型評価:78.3</STRONG>"), std::string::npos);

    // Wording that holds "%" is inserted as it stands, and no place is left open.
    EXPECT_NE(page.find(BodyCompositionTexts[4]), std::string::npos);
    EXPECT_NE(page.find(BodyCompositionTexts[6]), std::string::npos);
    for (const char* place : {"%s", "%d", "%c"})
        EXPECT_EQ(page.find(place), std::string::npos) << place;
}

// The order list interleaves section titles with the ruler drawn before each bar row.
TEST(BodyCompositionPage, SectionsAndRulersComeInOrder)
{
    const std::string page = BuildBodyCompositionPage(SampleRow(), Man180());
    const std::string order[] = {
        "1.体組成分析",
        "2.脂肪分析",
        FormatRuler(80, 5, true),
        "1.身長(Cm)",
        FormatRuler(60, 10, true),
        "2.体重(Kg)",
        FormatRuler(60, 10, true),
        "3.筋肉量",
        FormatRuler(20, 20, true),
        "4.体脂肪量",
        FormatRuler(0, 5, true),
        "5.体脂肪率",
        FormatRuler(55, 5, false),
        "6.腹部脂肪率",
        "3.栄養",
        "4.総合評価",
        "5.体重管理",
        "6.体型評価",
    };
    // The search restarts after the previous match, so a part that appears only before its
    // predecessor fails the test.
    std::size_t at = 0;
    for (const std::string& part : order) {
        const std::size_t found = page.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found + part.size();
    }
    // Scale labels that the rulers put on the page.
    EXPECT_NE(page.find("<FONT size=2>125%</FONT>"), std::string::npos);
    EXPECT_NE(page.find("<FONT size=2>1.00</FONT>"), std::string::npos);
}

TEST(BodyCompositionPage, AssessmentGridMarksTheGrades)
{
    const std::string page = BuildBodyCompositionPage(SampleRow(), Man180());
    // In the muscle grid the muscle grade picks the row and the weight grade picks the column. For
    // Man180 both are standard, which gives the middle cell of "通常".
    const std::string rows[] = {
        // Muscle type: row of the muscle grade, column of the weight grade.
        AssessmentRow("低筋肉型", kNoMark, kNoMark, kNoMark) + AssessmentRow("通常", kNoMark, "#", kNoMark) +
            AssessmentRow("筋肉型", kNoMark, kNoMark, kNoMark),
        // Nutrition: one mark per nutrient, in the column of its grade.
        AssessmentRow("タンパク質", kNoMark, "#", kNoMark) + AssessmentRow("含有脂肪", "#", kNoMark, kNoMark) +
            AssessmentRow("無機塩", kNoMark, kNoMark, "#"),
    };
    for (const std::string& r : rows)
        EXPECT_NE(page.find(r), std::string::npos) << r;

    // The same values read for a heavier examinee: weight grade high, muscle grade low.
    ReportHeader heavy = Man180();
    heavy.Weight = "90";
    const std::string other = BuildBodyCompositionPage(SampleRow(), heavy);
    EXPECT_NE(other.find(AssessmentRow("低筋肉型", kNoMark, kNoMark, "#")), std::string::npos);

    // Without a usable weight no ratio can be formed and nothing is marked.
    ReportHeader none = Man180();
    // "?" has no leading digits and reads as weight 0, so every grade is None and the grid has no
    // marks.
    none.Weight = "?";
    const std::string unmarked = BuildBodyCompositionPage(SampleRow(), none);
    ASSERT_FALSE(unmarked.empty());
    EXPECT_NE(unmarked.find(AssessmentRow("通常", kNoMark, kNoMark, kNoMark)), std::string::npos);
    EXPECT_NE(unmarked.find(AssessmentRow("タンパク質", kNoMark, kNoMark, kNoMark)), std::string::npos);
}

TEST(BodyCompositionPage, OperatorTextsAreEscaped)
{
    // Every field typed in the examinee editor that the page shows.
    const struct {
        // A member pointer lets one loop write to either text field of the header.
        std::string ReportHeader::*field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {&ReportHeader::Height, "180<b>", "180&lt;b&gt;cm"},
        {&ReportHeader::Weight, "63<i>&", "63&lt;i&gt;&amp;kg"},
    };
    for (const auto& c : cases) {
        ReportHeader h = Man180();
        h.*c.field = c.typed;
        const std::string page = BuildBodyCompositionPage(SampleRow(), h);
        EXPECT_NE(page.find(c.shown), std::string::npos) << c.typed;
        // The raw typed text must not appear anywhere on the page.
        EXPECT_EQ(page.find(c.typed), std::string::npos) << c.typed;
    }
}

TEST(BodyCompositionPage, MissingValueGivesEmptyBody)
{
    BodyCompositionRow row = SampleRow();
    // Dropping any value, here the last one, makes the whole page an empty string rather than a
    // partial page.
    row[27].reset(); // Value28
    EXPECT_EQ(BuildBodyCompositionPage(row, Man180()), "");
}

// Each places string lists the conversion letters left in that fragment, in order. Modes -1 and 26
// leave none.
TEST(BodyCompositionPage, FragmentsLeaveTheValuePlacesOpen)
{
    const struct {
        int mode;
        const char* places;
    } cases[] = {
        {0, "sssssssss"}, {1, ""},   {2, "ss"}, {3, ""},         {5, "ss"},        {8, "ss"},
        {11, "ss"},       {14, "dsc"}, {17, "ds"}, {18, ""},     {19, "scsss"},    {20, ""},
        {21, "sssssssss"}, {22, "sssssssss"}, {23, ""}, {24, "ssss"}, {25, "s"},   {-1, ""},
        {26, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatBodyComposition(c.mode).places, c.places) << c.mode;

    // Mode 26 has no text at all.
    EXPECT_EQ(FormatBodyComposition(26).Text(), "");
    // The bar template keeps its width as %d and its value and unit as %s and %c for the caller to
    // fill.
    EXPECT_NE(FormatBodyComposition(14).Text().find("width=%d height=15 border=0/>&nbsp;<FONT size=3>%s%c</FONT>"),
              std::string::npos);

    // The full expected text of mode 25, with its one %s where the score goes.
    const std::string score =
        FormatSpacer(12) +
        "<TABLE width=590 align=center border=0><TR><TD><Font size=3><STRONG>6.体型評価</STRONG></Font></TD></TR>"
        "</TABLE>" +
        FormatSpacer(4) +
        "<TABLE class=table cellSpacing=0 cellPadding=3 width=400 align=center border=0>"
        "<TR class=td align=middle bgcolor=b3d9ed height=28><TD class=td><STRONG>体型評価:%s</STRONG></TD></TR>"
        "</TABLE>" +
        FormatSpacer(12) + "<TABLE width=590 align=center border=0><TR align=center><TD> " + BodyCompositionTexts[13] +
        "</TD></TR></TABLE>\n";
    EXPECT_EQ(FormatBodyComposition(25).Text(), score);
}

} // namespace
