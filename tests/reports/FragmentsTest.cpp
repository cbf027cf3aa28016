/*
 * Tests the HTML report fragments: the placeholder filler, the fixed page head and end, spacers,
 * rulers, table heads, the legend, section titles, the footer and HTML escaping. It also tests the
 * page-file writer with its paths, UTF-16 encoding, owner-only permissions and deletion on empty
 * text. The tests that write files each run in a TempFolder of their own, with a Temp folder
 * created first, because ResultPagePath points into it.
 */
#include "app/reports/FillFormat.h"
#include "app/reports/HtmlFragments.h"
#include "tests/reports/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using reports::FillFormat;

// The filler replaces each %s, %d, %c or float specification, in order, with the next argument
// taken as it stands. "%%" becomes one percent sign, and a percent sign that starts no
// specification stays as written.
TEST(FillFormat, FillsPlacesInOrderAndNeverRescansArguments)
{
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* expected;
    };
    // Tracing the third case: "%s" takes "%", the "." stays, "%.0lf" takes "3" and the trailing
    // "lf" stays, giving "%.3lf". The inserted "%" is never scanned again.
    const Case cases[] = {
        {"a%sb%dc%c", {"1", "2", "3"}, "a1b2c3"},
        {"100%%", {}, "100%"},
        {"%s.%.0lflf", {"%", "3"}, "%.3lf"},      // the first pass of a two-pass pattern
        {"<%.3lf - %0.2f>", {"1.500", "2.25"}, "<1.500 - 2.25>"},
        {"%s|%s", {"%d"}, "%d|"},                  // an argument is inserted as it is; missing ones are empty
        {"50% off", {"x"}, "50% off"},             // a lone percent sign is no place
    };
    // The pattern is streamed with any failure, so the failing case can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(FillFormat(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(Fragments, PageHeadHasItsSevenLinesAndEnd)
{
    std::string head = FormatPageHead();
    std::vector<std::string> lines;
    // The loop asserts that every line ends with '\n', so the head must end with a line break.
    // FormatPageEnd, checked below, has no final break.
    for (std::size_t at = 0; at < head.size();) {
        std::size_t nl = head.find('\n', at);
        ASSERT_NE(nl, std::string::npos) << "every line ends with a line break";
        lines.push_back(head.substr(at, nl - at));
        at = nl + 1;
    }
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "<html>");
    EXPECT_EQ(lines[1], "<head>");
    EXPECT_EQ(lines[2], "<meta http-equiv=\"Content-Type\"; content = \"text/html; charset=utf-8\" >");
    EXPECT_EQ(lines[3], "<title>テストレポート</title>");
    // rfind with a start position of 0 tests only for a prefix match.
    EXPECT_EQ(lines[4].rfind("<STYLE>*{ FONT-FAMILY: \"MS Gothic\",\"Arial\"; }.title { FONT-SIZE: 18px; }", 0), 0u);
    EXPECT_NE(lines[4].find("a:hover { color: #FF0000;  text-decoration: underline;}"), std::string::npos);
    // The nine characters are " </STYLE>", so the style line must end exactly there.
    EXPECT_EQ(lines[4].substr(lines[4].size() - 9), " </STYLE>");
    EXPECT_EQ(lines[5], "</head>");
    EXPECT_EQ(lines[6], "<body style=\"background-image:url(Pagebg.jpg);background-position:center top;\">");
    EXPECT_EQ(FormatPageEnd(), "</body>\n</html>");
    EXPECT_EQ(FormatSpacer(8),
              "<TABLE width=590 align=center border=0 cellpadding=0 cellspacing=0><tr><td height=8></td></tr></table>\n");
}

TEST(Fragments, WriteHtmlFileWritesUtf16WithMarkAndEmptyTextDeletes)
{
    TempFolder folder;
    fs::create_directory("Temp");
    const std::string path = ResultPagePath("05");
    EXPECT_EQ(path, "Temp/Result05.htm");

    // The text mixes ASCII, two kanji and a character outside the basic plane, so a conversion
    // error in any range changes the size.
    WriteHtmlFile(path, "<html>\n名前: 𠮷\n</html>");
    std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 6u);
    // FF FE is the little-endian byte-order mark, followed by '<' and 'h' as two-byte units.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE<\0h\0", 6));
    // Finding no "\r" unit means line breaks are written as LF alone.
    EXPECT_EQ(bytes.find(std::string("\r\0", 2)), std::string::npos);
    // Worked count: "<html>" 6, a break 1, "名前: " 4, the pair 2, a break 1 and "</html>" 7 make 21
    // units, or 42 bytes, plus 2 for the mark: 44.
    EXPECT_EQ(bytes.size(), 2 + 2 * (6 + 1 + 4 + 2 + 1 + 7)); // the surrogate pair is two units
    EXPECT_EQ(ReadPage(path), "<html>\n名前: 𠮷\n</html>");

    WriteHtmlFile(path, "shorter"); // replaces, never appends
    EXPECT_EQ(ReadPage(path), "shorter");

    // Empty text deletes the page instead of leaving an empty file.
    WriteHtmlFile(path, "");
    EXPECT_FALSE(fs::exists(path));
    WriteHtmlFile(path, ""); // deleting a missing page is no error
    EXPECT_FALSE(fs::exists(path));

    // Without the folder nothing is written and nothing fails.
    WriteHtmlFile("Missing/Result01.htm", "<html>");
    // The writer does not create the missing parent folder.
    EXPECT_FALSE(fs::exists("Missing"));
}

// The pages hold health records: whatever the umask, and whatever stood at
// the path before, each page is readable by its owner alone.
TEST(Fragments, PagesAreTheOwnersAlone)
{
    TempFolder folder;
    fs::create_directory("Temp");
    const std::string path = ResultPagePath("01");
    // With umask 022 a created file would still be readable by group and others, so getting owner
    // read and write alone shows that the writer sets the mode itself.
    const ::mode_t previous = ::umask(022);
    WriteHtmlFile(path, "<html>");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Widening the mode of the existing page and writing again shows that the mode is reset on an
    // existing file too, not only on a new one.
    fs::permissions(path, fs::perms::all);
    WriteHtmlFile(path, "<html>again");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadPage(path), "<html>again");
    ::umask(previous);
}

TEST(Fragments, PagePaths)
{
    EXPECT_EQ(ResultPagePath("All"), "Temp/ResultAll.htm");
    EXPECT_EQ(ResultPagePath("One"), "Temp/ResultOne.htm");
    // With number "00" the given name is ignored, and the overall report's name is used instead.
    EXPECT_EQ(ArchivePagePath("00", "何でも"), "Reports/00-総合レポート.htm");
    EXPECT_EQ(ArchivePagePath("05", "肝機能"), "Reports/05-肝機能.htm");
}

TEST(Fragments, ComparisonPageIsAWholePage)
{
    TempFolder folder;
    fs::create_directory("Temp");
    // The number is written with two digits, and only that one page is created.
    WriteComparisonPage(2, "<p>本文</p>");
    std::string page = ReadPage("Temp/Contrast02.htm");
    EXPECT_EQ(page, FormatPageHead() + "<p>本文</p>" + FormatPageEnd());
    EXPECT_FALSE(fs::exists("Temp/Contrast01.htm"));
}

TEST(Fragments, RulerLabels)
{
    // With 80, a step of 5 and percent labels, the ten labels run from 80% to 125%: 80 + 9 × 5.
    std::string percent = FormatRuler(80, 5, true);
    EXPECT_EQ(percent.rfind(FormatSpacer(12), 0), 0u);
    EXPECT_NE(percent.find("<TD align=middle width=50><FONT size=2>80%</FONT></TD>"), std::string::npos);
    EXPECT_NE(percent.find("<TD align=middle width=50><FONT size=2>125%</FONT></TD></TR></TABLE>"), std::string::npos);
    // Ten labels end in "%</FONT>", so no other cell of the ruler carries a percent label.
    EXPECT_EQ(CountOf(percent, "%</FONT>"), 10);
    for (const char* head : {"評価", "標準以下", "標準", "標準以上"})
        EXPECT_NE(percent.find(std::string("<FONT size=2>") + head + "</FONT>"), std::string::npos) << head;

    // With 55 and decimal labels the values run from 0.55 to 1.00, ten labels in steps of 0.05.
    std::string decimal = FormatRuler(55, 5, false);
    EXPECT_NE(decimal.find("<FONT size=2>0.55</FONT>"), std::string::npos);
    EXPECT_NE(decimal.find("<FONT size=2>1.00</FONT></TD></TR></TABLE>"), std::string::npos);
    EXPECT_EQ(CountOf(decimal, "%"), 0);
    // Ten tick cells with the stray cell end before the row end.
    EXPECT_NE(decimal.find("<TD align=middle width=50>|</TD></TD></TR><TR><TD width=100>&nbsp;<WBR></TD>"),
              std::string::npos);
    // Ten tick cells, matching the ten labels.
    EXPECT_EQ(CountOf(decimal, ">|</TD>"), 10);
}

TEST(Fragments, TableHeads)
{
    const std::string cell = "<TD class=td><STRONG>";
    // Only the variant with the result column adds the fourth head cell.
    EXPECT_EQ(CountOf(FormatTableHead(false), cell), 3);
    EXPECT_EQ(CountOf(FormatTableHead(true), cell), 4);
    EXPECT_NE(FormatTableHead(true).find(cell + "測定結果</STRONG></TD></TR>"), std::string::npos);
    // The titled variant starts with an 8-point spacer and then the title table.
    EXPECT_EQ(FormatTableHead(true).rfind(FormatSpacer(8) + "<TABLE width=590 align=center border=0><TR><TD><Font "
                                                            "size=3><STRONG>測定結果</STRONG></Font></TD></TR></TABLE>",
                                          0),
              0u);

    std::string plain = FormatSummaryHead(false);
    EXPECT_EQ(plain.rfind("<TABLE class=table", 0), 0u) << "no title";
    EXPECT_NE(plain.find(cell + "システム</STRONG></TD>"), std::string::npos);
    EXPECT_NE(plain.find(cell + "測定結果</STRONG></TD></TR>"), std::string::npos);
    std::string advice = FormatSummaryHead(true);
    // The advice variant begins with the kind-4 section title, and the plain one begins directly
    // with its table.
    EXPECT_EQ(advice.rfind(FormatSectionTitle(4, 0), 0), 0u);
    EXPECT_NE(advice.find("健康動向の問題について"), std::string::npos);
    EXPECT_NE(advice.find(cell + "専門家のアドバイス</STRONG></TD></TR>"), std::string::npos);
    // No row may follow a table that is already closed.
    EXPECT_EQ(advice.find("</TABLE><TR"), std::string::npos);
}

TEST(Fragments, LegendPairsMarksAgainstWords)
{
    std::string legend = FormatLegend();
    // Each mark image from 4 down to 1 is paired with its word, from the mildest to the strongest.
    EXPECT_NE(legend.find("<img src=YCMark4.jpg border=0>&nbsp;<B>通常</B>"), std::string::npos);
    EXPECT_NE(legend.find("<img src=YCMark3.jpg border=0>&nbsp;<B>少し注意</B>"), std::string::npos);
    EXPECT_NE(legend.find("<img src=YCMark2.jpg border=0>&nbsp;<B>注意</B>"), std::string::npos);
    EXPECT_NE(legend.find("<img src=YCMark1.jpg border=0>&nbsp;<B>要注意&nbsp;&nbsp;&nbsp;</B>"), std::string::npos);
    EXPECT_NE(legend.find("width=100%><TR>"), std::string::npos);
    EXPECT_NE(legend.find("<STRONG>参照基準:</STRONG>"), std::string::npos);
}

TEST(Fragments, SectionTitlesAndFooter)
{
    EXPECT_NE(FormatSectionTitle(0, 0).find("<STRONG>検査項目の説明:</STRONG>"), std::string::npos);
    EXPECT_NE(FormatSectionTitle(1, 0).find("&nbsp;&nbsp;<B>参照基準:</B>"), std::string::npos);
    // Kind 2 opens with a 30-point spacer.
    EXPECT_EQ(FormatSectionTitle(2, 0).rfind(FormatSpacer(30), 0), 0u);
    EXPECT_NE(FormatSectionTitle(2, 0).find("<B>項目の説明</B></TD></TR></TABLE>"), std::string::npos);
    // Kinds outside those handled, including negative ones, give an empty string.
    for (int kind : {-1, 3, 5})
        EXPECT_EQ(FormatSectionTitle(kind, 0), "") << kind;

    std::string footer = FormatReportFooter();
    EXPECT_EQ(footer.rfind(FormatSpacer(12), 0), 0u);
    EXPECT_NE(footer.find("<TD colSpan=2>本測定結果は参照目的であり、診断の結果ではありません。</TD></TR></table>\n"),
              std::string::npos);
}

TEST(Fragments, EscapeHtml)
{
    // All five characters &, <, >, double and single quote are replaced, and non-ASCII text passes
    // through unchanged.
    EXPECT_EQ(EscapeHtml("山田 <b>\"太郎\" & 'x'</b>"), "山田 &lt;b&gt;&quot;太郎&quot; &amp; &#39;x&#39;&lt;/b&gt;");

    const struct {
        const char* typed;
        const char* html;
    } lines[] = {
        {"", ""},
        {"a&b", "a&amp;b"},
        {"一\r\n二\n三\r四", "一<br/>二<br/>三<br/>四"},
        {"\n\n<br/>\r\n", "<br/><br/>&lt;br/&gt;<br/>"},
        {"\r\r\n", "<br/><br/>"},
    };
    for (const auto& l : lines)
        EXPECT_EQ(EscapeHtmlLines(l.typed), l.html) << l.typed;
}
