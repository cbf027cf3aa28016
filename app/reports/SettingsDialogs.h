#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string>
#include <utility>

class CAdoDatabase;
class QDialog;
class QRect;
class QTableWidget;
class QWidget;
namespace db {
class Recordset;
}

// What the settings dialogs share.
namespace settingsdialog {

// Dresses a dialog as its template does: the caption, the dialog font, the
// program's small icon and a fixed size in dialog units.
void SetUp(QDialog& dialog, const QString& title, int width, int height);

// The lists of the report settings: four columns, a running number, two
// texts of the row and its report number (hidden; the save writes by it).
// Rows are chosen whole and never edited in place; the dialog sets the row
// height and the delegate that draws the cells. `headers` and `widths` are
// those of the three shown columns.
QTableWidget* MakeList(QWidget* parent, int id, const QRect& rect, const QStringList& headers,
                       const std::array<int, 3>& widths);

// The two texts of a row, read in this order before its ReportNo.
using RowTexts = std::function<std::pair<QString, QString>(db::Recordset&)>;

// Appends a row to the list for every row of the query; false on a database
// failure (the error was shown).
bool FillList(CAdoDatabase& db, const std::string& sql, QTableWidget* list, const RowTexts& texts);

// The text of a cell; empty where there is no item.
QString CellText(const QTableWidget* list, int row, int column);

} // namespace settingsdialog
