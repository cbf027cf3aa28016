/*
 * Shared helpers of the report settings dialogs. SetUp gives a dialog its caption, font, icon and
 * fixed size. MakeList builds a four-column table whose hidden last column keeps each row's
 * ReportNo. FillList then runs a query and adds one row per record, taking the two visible texts
 * from the caller's RowTexts callback. CellText reads a cell back and gives empty text for a
 * missing item.
 */
#include "app/reports/SettingsDialogs.h"

#include "app/reports/DialogUnits.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Resources.h"

#include <QDialog>
#include <QHeaderView>
#include <QTableWidget>

namespace settingsdialog {

namespace {
// Resource id of the dialog icon; when it does not load, the dialog keeps its default icon.
constexpr int kDialogIcon = 106;
// Index of the hidden fourth column, which holds the ReportNo text of each row.
constexpr int kReportNoColumn = 3;
} // namespace

void SetUp(QDialog& dialog, const QString& title, int width, int height)
{
    dialog.setWindowTitle(title);
    dialog.setFont(ui::DialogFont());
    const QIcon icon = ui::LoadIcon(kDialogIcon);
    if (!icon.isNull())
        dialog.setWindowIcon(icon);
    // The size is converted from dialog units and fixed, so the dialog cannot be resized.
    dialog.setFixedSize(dlu::Size(width, height));
}

QTableWidget* MakeList(QWidget* parent, int id, const QRect& rect, const QStringList& headers,
                       const std::array<int, 3>& widths)
{
    auto* list = new QTableWidget(0, 4, parent);
    ui::SetControlId(list, id);
    list->setGeometry(rect);
    // An empty fourth label is added so the header labels all four columns, not only the three
    // given.
    list->setHorizontalHeaderLabels(headers + QStringList{QString()});
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    list->horizontalHeader()->setHighlightSections(false);
    // Without stretching, the three shown columns keep exactly the widths passed in.
    list->horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < 3; ++column)
        list->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    list->setColumnHidden(kReportNoColumn, true);
    list->verticalHeader()->hide();
    // Fixed heights so that the row height the dialog sets later applies to every row.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setShowGrid(true);
    return list;
}

bool FillList(CAdoDatabase& db, const std::string& sql, QTableWidget* list, const RowTexts& texts)
{
    if (!db.OpenRecordset(sql))
        return false;
    db::Recordset& rs = *db.m_pRecordset;
    try {
        // n is both the row index and the base of the running number, so the first row shows "1".
        for (int n = 0; !rs.IsEOF(); ++n, rs.MoveNext()) {
            // The callback runs before ReportNo is read, keeping the read order the header
            // promises.
            const auto [first, second] = texts(rs);
            const QString reportNo = QString::fromStdString(rs.GetCollect("ReportNo").ToString());
            // Rows go in at indices 0, 1, 2 and so on, so they keep query order on an empty list
            // and any rows already there are pushed below them.
            list->insertRow(n);
            list->setItem(n, 0, new QTableWidgetItem(QString::number(n + 1)));
            list->setItem(n, 1, new QTableWidgetItem(first));
            list->setItem(n, 2, new QTableWidgetItem(second));
            list->setItem(n, kReportNoColumn, new QTableWidgetItem(reportNo));
        }
    } catch (const db::Error& e) {
        // Rows inserted before the failing record stay in the list, and the recordset is not
        // closed on this path.
        base::ShowMessage(e.Description());
        return false;
    }
    rs.Close();
    return true;
}

QString CellText(const QTableWidget* list, int row, int column)
{
    const QTableWidgetItem* item = list->item(row, column);
    return item ? item->text() : QString();
}

} // namespace settingsdialog
