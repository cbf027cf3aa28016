/*
 * Writes the comparison body for one measurement. It loads the report header and accepts only a
 * show column of IfShow_M, IfShow_F or IfShow_C. It reads the measurement date and the image flag,
 * then appends one block of type-B ReportValueAll rows for each system listed in ReportList. Three
 * connections are used, because the systems' recordset stays open while each system's rows and its
 * count are queried. The body reaches WriteComparisonPage only when every step succeeded.
 */
#include "app/reports/ComparisonPage.h"

#include "app/catalogue/Grading.h"
#include "app/reports/HtmlFragments.h"
#include "app/reports/OleDate.h"
#include "app/reports/ReportHeader.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Error.h"

#include <cctype>
#include <charconv>

namespace {

bool IsShowColumn(const std::string& column)
{
    // Only these three names pass, because the name is pasted into SQL text.
    return column == "IfShow_M" || column == "IfShow_F" || column == "IfShow_C";
}

std::string FormatMeasDate(const db::Variant& value)
{
    const std::optional<double> date = reports::VariantToOleDate(value);
    const std::optional<db::DateParts> p = date ? reports::OleDateParts(*date) : std::nullopt;
    // An unreadable date gives an empty text rather than no value, so the caller's date is still
    // set.
    if (!p)
        return {};
    // The pattern is "YYYY-MM-DD HH:MM", with each part zero-padded to 4 or 2 digits.
    return base::FormatPadded(p->year, 4) + "-" + base::FormatPadded(p->month, 2) + "-" + base::FormatPadded(p->day, 2) +
           " " + base::FormatPadded(p->hour, 2) + ":" + base::FormatPadded(p->minute, 2);
}

// The rows of one system. When its count cannot be read, the row begun stays
// unfinished and the rest of the system is skipped.
void AppendSystem(CAdoDatabase& rows, CAdoDatabase& count, const std::string& system, int measId, bool images,
                  std::string& body)
{
    const std::vector<db::Variant> params = {db::Variant::Text(system), db::Variant::Integer(measId)};
    if (!rows.OpenRecordset("select * from ReportValueAll where System=? and Type='B' and MeasID=?", params))
        return;
    db::Recordset& rs = *rows.m_pRecordset;
    // k counts the system's rows. Only the first row, k == 0, carries the system cell.
    for (int k = 0; !rs.IsEOF(); rs.MoveNext(), ++k) {
        const std::string item = rs.GetCollect("Item").ToString();
        const std::string range = rs.GetCollect("ValueRange").ToString();
        const std::string value = rs.GetCollect("Value").ToString();
        body += "<TR class=td align=left bgcolor=ebf5fb>";
        if (k == 0) {
            if (!count.OpenRecordset(
                    "select count(*) as cnt from ReportValueAll where System=? and Type='B' and MeasID=?", params) ||
                count.m_pRecordset->IsEOF()) {
                count.m_pRecordset->Close();
                break;
            }
            const std::int64_t cnt = count.m_pRecordset->GetCollect("cnt").ToInt();
            count.m_pRecordset->Close();
            // The rowspan is the row count, so the system's name spans all of its rows.
            body += "<TD class=td align=middle rowspan=" + base::FormatInt(cnt) + ">" + system + "</TD>";
        }
        const std::string mark = FormatLevelMark(images, ComparisonLevel(range, value), 0, 0);
        body += "<TD class=td align=middle>" + item + "</TD><TD class=td align=middle>" + range +
                "</TD><TD class=td align=middle>" + value + "</TD><TD class=td align=middle width=200>" + mark +
                "</TD></TR>";
    }
    rs.Close();
}

} // namespace

// Skips leading white space and one sign, then reads the longest number at that point. For
// example, " -12.5 mg" gives -12.5, ".5" gives 0.5, and "abc", "." or "" give 0.
double LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Digits and a decimal point only: "inf", "nan" and hexadecimal are no numbers here.
    if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
        return 0.0;
    double value = 0.0;
    // The sign was stripped first because from_chars does not accept a leading '+'.
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end == text.data() + i)
        return 0.0;
    return negative ? -value : value;
}

int ComparisonLevel(std::string_view range, std::string_view value)
{
    // Only the lower bound before " - " counts. For example, range "3.5 - 5.0" gives level 2 for
    // value "3.2" and level 6 for "4" or "9". Without " - ", the bound is 0, so only negative
    // values get level 2.
    const std::size_t dash = range.find(" - ");
    const double low = dash == std::string_view::npos ? 0.0 : LeadingNumber(range.substr(0, dash));
    return low > LeadingNumber(value) ? 2 : 6;
}

int WriteComparisonFile(int measId, int side, ReportHeader& loaded, std::optional<std::string>& date)
{
    ReportHeader header;
    // A header that cannot be loaded, or an unknown show column, returns 0 before either output is
    // touched.
    if (header.Load(measId) == 0 || !IsShowColumn(header.ShowColumn))
        return 0;
    // The header is handed out at once, so it stays set even when a later step fails.
    loaded = header;
    std::string body = FormatSummaryHead(false);
    CAdoDatabase list, rows, count;
    if (!list.Open("Data.dll"))
        return 0;
    try {
        const std::vector<db::Variant> id = {db::Variant::Integer(measId)};
        if (!list.OpenRecordset("select MeasDate from MeasData where MeasID=?", id) || list.m_pRecordset->IsEOF())
            return 0;
        date = FormatMeasDate(list.m_pRecordset->GetCollect("MeasDate"));
        list.m_pRecordset->Close();

        if (!list.OpenRecordset("select IfCanChu from SetValue"))
            return 0;
        if (list.m_pRecordset->IsEOF()) {
            list.m_pRecordset->Close();
            return 0;
        }
        const bool images = list.m_pRecordset->GetCollect("IfCanChu").ToBool();
        list.m_pRecordset->Close();

        // The show column is one of the program's own three names.
        if (!list.OpenRecordset("select ReportName from ReportList where " + header.ShowColumn +
                                "<0 and ReportNo<'R80' order by ShowOrder"))
            return 0;
        // Two more connections are opened, since the systems' recordset stays open while each
        // system runs its own queries.
        if (!rows.Open("Data.dll") || !count.Open("Data.dll"))
            return 0;
        db::Recordset& systems = *list.m_pRecordset;
        for (; !systems.IsEOF(); systems.MoveNext())
            AppendSystem(rows, count, systems.GetCollect("ReportName").ToString(), measId, images, body);
        systems.Close();
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
        return 0;
    }
    WriteComparisonPage(side, body);
    return 1;
}
