// The three summary sections: expert (mode 1), hand (mode 2) and overall (mode 0).
#include "app/catalogue/Vocabulary.h"
#include "app/reports/GenPdf.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/pdf/PdfWriter.h"

#include <string>
#include <vector>

// Builds one table for every listed system. The system's name and advice cells span all of its
// rows, and each row holds an item, a range and a value. Mode 1 leaves range and value blank, and
// only mode 0 fills the advice.
void GenPdf::DrawSummary(pdf::PdfWriter& pdf, int mode)
{
    DrawTitleLine(pdf, SectionHeaders[5], 16);

    // Widths in percent, summing to 100.
    struct Column {
        const char* title;
        int width;
    };
    const Column columns[5] = {{ResultHeaders[4], 13}, {ResultHeaders[0], 20}, {ResultHeaders[1], 20},
                               {ResultHeaders[2], 12}, {ResultHeaders[5], 35}};
    const std::string head = FlowOptions("fontsize=12 fakebold=true alignment=center");
    const std::string centred = FlowOptions("fontsize=12 alignment=center");
    const std::string advice = FlowOptions("fontsize=12 leading=140%");
    int table = -1;
    for (int c = 0; c < 5; ++c) {
        const int flow = pdf.CreateTextflow(columns[c].title, head);
        table = pdf.AddTableCell(table, c + 1, 1, "",
                                 "colwidth=" + base::FormatInt(columns[c].width) + "% rowheight=24 textflow=" +
                                     base::FormatInt(flow) + " fittextflow={verticalalign=center} margin=2");
    }

    // Three connections, so the system list and each system's row walk stay open while the count
    // query runs.
    CAdoDatabase reports;
    CAdoDatabase rows;
    CAdoDatabase counts;
    const std::string& show = m_header.ShowColumn;
    // ShowColumn is put into the query text, so only these three names are accepted. Any other
    // name, or a failed open or query, deletes the header-only table and returns with just the
    // title drawn.
    const bool validShow = show == "IfShow_C" || show == "IfShow_M" || show == "IfShow_F";
    if (!validShow || !reports.Open("Data.dll") || !rows.Open("Data.dll") || !counts.Open("Data.dll") ||
        !reports.OpenRecordset("select r.ReportNo,r.ReportName,p.Suggest from ReportList r left join Product p on "
                               "r.ReportNo=p.ReportNo where r." +
                               show + "<0 and r.ReportNo<'R80' and p.Type='B' order by r.ShowOrder")) {
        pdf.DeleteTable(table, "");
        return;
    }

    int row = 2;
    // Systems come in ShowOrder, limited to those whose show column is below 0, whose ReportNo
    // sorts before 'R80' and whose product type is B.
    for (db::Recordset& list = *reports.m_pRecordset; !list.IsEOF(); list.MoveNext()) {
        // A Null column reads as an empty text.
        const std::string name = ReadColumn(list, "ReportName").ToString();
        const std::string suggest = mode == 0 ? ReadColumn(list, "Suggest").ToString() : std::string();
        // The same name and measurement parameters serve both the row query and the count query.
        const std::vector<db::Variant> key = {db::Variant::Text(name), db::Variant::Integer(m_nMeasID)};
        // Rows are matched by the system's name.
        if (!rows.OpenRecordset("select * from ReportValueAll where System=? and Type='B' and MeasID=?", key))
            continue;
        int count = 0;
        int added = 0;
        const int first = row;
        for (db::Recordset& rs = *rows.m_pRecordset; !rs.IsEOF(); rs.MoveNext()) {
            // The rows are counted once, on a system's first row. A failed count, or a count of 0
            // or less, gives the system no cells at all.
            if (added == 0) {
                if (!counts.OpenRecordset(
                        "select count(*) as cnt from ReportValueAll where System=? and Type='B' and MeasID=?", key))
                    break;
                if (!counts.m_pRecordset->IsEOF())
                    count = static_cast<int>(ReadColumn(*counts.m_pRecordset, "cnt").ToInt());
                counts.m_pRecordset->Close();
                if (count <= 0)
                    break;
                const int flow = pdf.CreateTextflow(name, centred);
                table = pdf.AddTableCell(table, 1, row, "",
                                         "rowspan=" + base::FormatInt(count) + " textflow=" + base::FormatInt(flow) +
                                             " fittextflow={verticalalign=center} margin=3");
            }
            // The spanning cells cover `count` rows: a row beyond them would overlap the next system.
            if (added == count)
                break;
            // Mode 1 shows only the item names.
            const std::string item = ReadColumn(rs, "Item").ToString();
            const std::string range = mode == 1 ? std::string() : ReadColumn(rs, "ValueRange").ToString();
            const std::string value = mode == 1 ? std::string() : ReadColumn(rs, "Value").ToString();
            for (int c = 0; c < 3; ++c) {
                const std::string& text = c == 0 ? item : c == 1 ? range : value;
                const int flow = pdf.CreateTextflow(text, centred);
                table = pdf.AddTableCell(table, c + 2, row, "",
                                         "rowheight=24 textflow=" + base::FormatInt(flow) +
                                             " fittextflow={verticalalign=center} margin=3");
            }
            // The advice cell is added once, on the first row, spanning the same number of rows as
            // the name cell.
            if (added == 0) {
                const int flow = pdf.CreateTextflow(suggest, advice);
                table = pdf.AddTableCell(table, 5, row, "",
                                         "rowspan=" + base::FormatInt(count) + " textflow=" + base::FormatInt(flow) +
                                             " fittextflow={verticalalign=center} margin=5 margintop=0");
            }
            ++added;
            ++row;
        }
        // Rows the count promised but the walk did not find stay empty under the spanning cells.
        if (added > 0)
            row = first + count;
        // By this point row has moved past the whole span: with count 3 and two rows found, row
        // becomes first + 3, while a system with no rows leaves row unchanged.
        rows.m_pRecordset->Close();
    }
    reports.m_pRecordset->Close();
    // The table is placed once, after all systems, with row 1 as header.
    PlaceTable(pdf, table, 10, "stroke={line=other} rowheightdefault=minimum header=1", 0);
}
