/*
 * Builds the HTML pieces of a report page by filling the patterns in reports::patterns with
 * vocabulary texts. Every value is turned into text before FillFormat places it. A page is
 * FormatPageHead(), then a body made from the table, legend, ruler and section pieces, then
 * FormatPageEnd(). WriteHtmlFile stores the page under one of the paths built here. EscapeHtml and
 * EscapeHtmlLines guard texts typed by the operator before they go into a page.
 */
#include "app/reports/HtmlFragments.h"

#include "app/catalogue/Grading.h"
#include "app/catalogue/Vocabulary.h"
#include "app/reports/FillFormat.h"
#include "app/reports/PagePatterns.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

using reports::FillFormat;
namespace p = reports::patterns;

std::string FormatPageHead()
{
    std::string head = p::kPageHeadStart;
    // kPageMeta has a single place, filled here with the charset name.
    head += FillFormat(p::kPageMeta, {"utf-8"});
    // The page title is ReportTitles[0], the same on every page.
    head += FillFormat(p::kPageTitle, {ReportTitles[0]});
    // The style block sits on one line; the line break added after it keeps kPageHeadEnd on a line
    // of its own.
    head += p::kPageStyle;
    head += '\n';
    head += p::kPageHeadEnd;
    return head;
}

std::string FormatPageEnd() { return p::kPageEnd; }

// The height is formatted first because FillFormat takes only texts; FormatSpacer(12) gives a row
// with "height=12".
std::string FormatSpacer(int height) { return FillFormat(p::kSpacer, {base::FormatInt(height)}); }

// A 12 px spacer fills the first place of kFooter and ReportTitles[3] fills the second,
// right-aligned under the rule.
std::string FormatReportFooter() { return FillFormat(p::kFooter, {FormatSpacer(12), ReportTitles[3]}); }

std::string FormatMarkImage(int mark) { return FillFormat(p::kMarkImage, {base::FormatInt(mark)}); }

std::string FormatTableHead(bool withResult)
{
    // Without a result column the last place of kTableHead gets an empty text, so the head row has
    // three cells instead of four.
    std::string fourth = withResult ? FillFormat(p::kFourthHeadCell, {ResultHeaders[3]}) : std::string();
    std::string title = FillFormat(p::kTitleFrame, {SectionHeaders[0]});
    // The 8 px spacer and the title frame together fill the first place, ahead of the table that
    // the head row opens.
    return FillFormat(p::kTableHead,
                      {FormatSpacer(8) + title, ResultHeaders[0], ResultHeaders[1], ResultHeaders[2], fourth});
}

std::string FormatSummaryHead(bool withAdvice)
{
    // With advice the table is titled by kind 4 (SectionHeaders[5] in a title frame); without
    // advice that place stays empty.
    std::string title = withAdvice ? FormatSectionTitle(4, 0) : std::string();
    // The last column is headed ResultHeaders[5] with advice and ResultHeaders[3] without it.
    const char* last = withAdvice ? ResultHeaders[5] : ResultHeaders[3];
    return FillFormat(p::kSummaryHead,
                      {title, ResultHeaders[4], ResultHeaders[0], ResultHeaders[1], ResultHeaders[2], last});
}

std::string FormatLegend()
{
    // Mark images 1 to 4 are paired with the level words in reverse order, so m4 goes with
    // LevelWords[0].
    std::string m1 = FormatMarkImage(1), m2 = FormatMarkImage(2), m3 = FormatMarkImage(3), m4 = FormatMarkImage(4);
    // The first mark belongs to the worst word.
    return FillFormat(p::kLegend, {FormatSpacer(20), SectionHeaders[1], m4, LevelWords[0], m3, LevelWords[1], m2,
                                   LevelWords[2], m1, LevelWords[3]});
}

std::string FormatRuler(int start, int step, bool percent)
{
    std::string html = FillFormat(p::kRulerHead, {FormatSpacer(12), BodyCompositionLabels[0], BodyCompositionLabels[1],
                                                  BodyCompositionLabels[2], BodyCompositionLabels[3]});
    // The tick table's second row is left open; the loop adds its ten label cells and the line
    // after the loop closes it.
    html += p::kRulerTicks;
    for (int k = 0; k < 10; ++k) {
        // With start 0, step 10 and percent the labels read 0% to 90%; with start 50, step 25 and
        // no percent they read 0.50, 0.75, up to 2.75.
        int v = start + k * step;
        if (percent)
            html += FillFormat(p::kRulerPercent, {base::FormatInt(v), "%"});
        else
            html += FillFormat(p::kRulerDecimal, {base::FormatFixed(v / 100.0, 2)});
    }
    // Closes the label row and the tick table opened by kRulerTicks.
    html += "</TR></TABLE>";
    return html;
}

std::string FormatSectionTitle(int kind, int /*number*/)
{
    // Kind 3 and any other kind fall through to the default and give an empty text.
    switch (kind) {
    case 0:
        return FillFormat(p::kSection0, {FormatSpacer(20), SectionHeaders[2]});
    case 1:
        return FillFormat(p::kSection1, {FormatSpacer(20), SectionHeaders[3]});
    case 2:
        return FillFormat(p::kSection2, {FormatSpacer(30), SectionHeaders[4]});
    case 4:
        // Kind 4 is the only kind that has no spacer; it is the bare title frame used by
        // FormatSummaryHead.
        return FillFormat(p::kTitleFrame, {SectionHeaders[5]});
    default:
        return {};
    }
}

void WriteHtmlFile(const std::string& path, const std::string& text)
{
    std::error_code ec;
    // The old file is removed first, so an empty text still leaves no stale page behind; the error
    // code keeps failures from throwing.
    std::filesystem::remove(path, ec); // a missing file is no error
    if (text.empty())
        return;
    // The UTF-8 text becomes UTF-16 code units, and the loop below writes each unit low byte
    // first; 'A' (0x0041) becomes 41 00.
    std::u16string units = base::Utf8ToUtf16(text);
    std::string bytes;
    // Two bytes for the byte-order mark plus two bytes for each code unit.
    bytes.reserve(2 + units.size() * 2);
    // FF FE is the byte-order mark that announces UTF-16 little-endian.
    bytes += static_cast<char>(0xFF);
    bytes += static_cast<char>(0xFE);
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>((u >> 8) & 0xFF);
    }
    // A missing folder or an unwritable file leaves no page; the run goes on.
    // The page holds health records: it is made readable by its owner alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // If the file cannot be opened there is no page and no report.
    if (fd < 0)
        return;
    // write may store fewer bytes than asked for, so the loop goes on from `done` until every byte
    // is out.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal before it stored anything is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // On any other error, or when nothing was written, the loop stops and the bytes already
        // written stay in the file.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// "All" gives "Temp/ResultAll.htm" and "03" gives "Temp/Result03.htm".
std::string ResultPagePath(const std::string& name) { return "Temp/Result" + name + ".htm"; }

std::string ArchivePagePath(const std::string& number, const std::string& name)
{
    // For ("03", "Name") the path is "Reports/03-Name.htm"; for "00" the name passed in is ignored
    // and ReportTitles[2] is used.
    const std::string& shown = number == "00" ? std::string(ReportTitles[2]) : name;
    return "Reports/" + number + "-" + shown + ".htm";
}

void WriteComparisonPage(int side, const std::string& body)
{
    // Side 1 writes "Temp/Contrast01.htm".
    WriteHtmlFile("Temp/Contrast0" + base::FormatInt(side) + ".htm", FormatPageHead() + body + FormatPageEnd());
}

std::string EscapeHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // The text is escaped byte by byte; the bytes of UTF-8 multi-byte characters are never one of
    // these five ASCII signs, so they pass unchanged.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string EscapeHtmlLines(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    // Each stretch between line breaks is escaped on its own, and every break is replaced by
    // "<br/>".
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n')
            continue;
        out += EscapeHtml(text.substr(start, at - start)) + "<br/>";
        // CR LF counts as one break: "a\r\nb" gives "a<br/>b", while "a\n\nb" gives
        // "a<br/><br/>b".
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    // The text after the last break is appended too; a text that ends in a break ends in "<br/>"
    // followed by an empty tail.
    return out + EscapeHtml(text.substr(start));
}
