#pragma once
#include <string>

// The fixed pieces report pages are built from, and the page files.
// Pages live in "Temp" relative to the current folder (the data folder) and
// are written as UTF-16LE with a byte-order mark, LF line ends only.
// Every function is stateless and callable from any thread.

// "<html>" ... "<body ...>": the head of every page, ending with a line break.
std::string FormatPageHead();
// "</body>\n</html>".
std::string FormatPageEnd();
// An empty full-width row of the given height in pixels, ending with a line break.
std::string FormatSpacer(int height);

// The blue rule and the disclaimer under a report.
std::string FormatReportFooter();
// "<img src=YCMark%d.jpg border=0>".
std::string FormatMarkImage(int mark);
// Spacer, title and head row of a value table; the table stays open.
std::string FormatTableHead(bool withResult);
// Head of a summary table (titled and with the advice column when withAdvice); stays open.
std::string FormatSummaryHead(bool withAdvice);
// The legend of the four marks, opening a table that the caller closes.
std::string FormatLegend();
// The scale above a body-composition bar: ten labels start, start+step, ...;
// as "v%" when percent, otherwise as v/100 with two decimals.
std::string FormatRuler(int start, int step, bool percent);
// Section titles: kind 0, 1, 2 and 4; any other kind gives an empty text.
// `number` is not read by the kinds in use.
std::string FormatSectionTitle(int kind, int number);

// Replaces the file at `path` with `text` (FF FE, then UTF-16LE). An empty
// text only deletes the file. Failures are silent.
void WriteHtmlFile(const std::string& path, const std::string& text);

// "Temp/Result<name>.htm" for "All", "One" or a two-digit report number.
std::string ResultPagePath(const std::string& name);
// "Reports/<number>-<name>.htm"; number "00" (the overall summary) takes its fixed title.
std::string ArchivePagePath(const std::string& number, const std::string& name);
// Writes "Temp/Contrast0<side>.htm": page head, body, page end.
void WriteComparisonPage(int side, const std::string& body);

// Escapes &, <, >, " and ' for texts typed by the operator.
std::string EscapeHtml(const std::string& text);
// A text typed over several lines (the expert advice): escaped, with each line
// break (CR LF, CR or LF) kept as "<br/>".
std::string EscapeHtmlLines(const std::string& text);
