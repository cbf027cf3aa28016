/*
 * Copies the report pages of one measurement from "Temp" into "Reports", once for each ReportList
 * row. ReportHeader::Load chooses the examinee's show column. Each row's flag in that column
 * decides whether the page is copied. Names from the database are made safe before they are put
 * into a path.
 */
#include "app/reports/ReportArchive.h"

#include "app/reports/HtmlFragments.h"
#include "app/reports/ReportHeader.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/db/Error.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsShowColumn(const std::string& column)
{
    // Only the three columns that ReportHeader::Load can choose are accepted; any other value
    // stops the collection.
    return column == "IfShow_M" || column == "IfShow_F" || column == "IfShow_C";
}

// Copies over an existing target; a missing source or a failed copy is not reported.
void CopyPage(const std::string& source, const std::string& target)
{
    std::error_code ec;
    // The error-code forms keep a missing source or a failed copy from throwing.
    if (fs::is_regular_file(source, ec))
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
}

} // namespace

std::string ArchiveSafeName(std::string name)
{
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    }
    return name;
}

bool CollectReportPages(int measId)
{
    ReportHeader header;
    if (header.Load(measId) == 0 || !IsShowColumn(header.ShowColumn))
        return false;
    CAdoDatabase db;
    if (!db.Open("Data.dll") || !db.OpenRecordset("SELECT * FROM ReportList ORDER BY ReportNo"))
        return false;
    try {
        db::Recordset& rs = *db.m_pRecordset;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const std::string no = rs.GetCollect("ReportNo").ToString();
            // Only the last two characters of ReportNo are kept: "103" becomes "03", and "7" stays
            // "7".
            const std::string number = ArchiveSafeName(no.size() > 2 ? no.substr(no.size() - 2) : no);
            const std::string target = ArchivePagePath(number, ArchiveSafeName(rs.GetCollect("ReportName").ToString()));
            std::error_code ec;
            // The old page is removed before the flag is read, so a report that is no longer
            // selected leaves no page behind.
            fs::remove(target, ec);
            if (rs.GetCollect(header.ShowColumn).ToBool())
                CopyPage(ResultPagePath(number), target);
        }
        rs.Close();
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
        return false;
    }
    // The name is empty because number "00" takes its fixed title in ArchivePagePath.
    CopyPage(ResultPagePath("All"), ArchivePagePath("00", ""));
    return true;
}
