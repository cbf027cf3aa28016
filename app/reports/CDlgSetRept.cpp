/*
 * Shows three tick lists of the reports in ReportList, for men, women and children, and saves each
 * tick into that kind's show column. Each list is a table whose rows come from a query built from
 * a Kind. The tick is a "1" or "0" cell text that TickListDelegate draws as a check box and
 * ToggleTick flips on a click. LoadLists fills and sizes the lists in the constructor, and its
 * failure makes exec return Rejected without showing the dialog. Saving walks every row of every
 * list with one update per row.
 */
#include "app/reports/CDlgSetRept.h"

#include "app/reports/DialogUnits.h"
#include "app/reports/SettingsDialogs.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <string>
#include <utility>

namespace {

using settingsdialog::CellText;

constexpr int kIdsNumber = 61248;     // "番号"
constexpr int kIdsReportName = 61249; // "レポート名"
constexpr int kIdsChosen = 61250;     // "選択"
constexpr int kIdsSaved = 61251;      // "セーブに成功！"
constexpr int kIdsHint = 61263;       // "ヒント"

// The delegate, ToggleTick and the save compare only against kShown, so any other cell text draws
// unticked and saves as not shown.
const QString kShown = QStringLiteral("1");
constexpr int kTextInset = 3; // pixels left and right of a cell's text
const QString kHidden = QStringLiteral("0");

// One kind of examinee: which reports its list holds and where its tick is kept.
struct Kind {
    // Pasted into the query's WHERE with " or Sex='P'" added, so every list also holds the Sex='P'
    // reports.
    const char* condition;
    const char* column;
    // Saving builds the column name from this letter ("IfShow_" + 'M'), so it has to stay the
    // suffix of column.
    char letter;
};
constexpr Kind kMen{"Sex='A' or Sex='M'", "IfShow_M", 'M'};
constexpr Kind kWomen{"Sex='A' or Sex='F'", "IfShow_F", 'F'};
constexpr Kind kChildren{"Sex='C'", "IfShow_C", 'C'};

// Rows are drawn as white cells, never selected or focused; the tick column
// shows a check box instead of its text.
class TickListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect cell = option.rect;
        painter->save();
        // Clipping keeps the check box and the text inside their cell.
        painter->setClipRect(cell);
        painter->fillRect(cell, Qt::white);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() == CDlgSetRept::kTickColumn) {
            // The box fits in the cell less 3 px left and right and 2 px top and bottom: in a 60 x
            // 17 cell the area is 54 x 13, so a 16 px indicator is drawn 13 px wide, centred.
            const QRect area = cell.adjusted(3, 2, -3, -2);
            const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            QStyleOptionButton box;
            const int side = std::min({style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget),
                                       area.width(), area.height()});
            box.rect = QRect(0, 0, side, side);
            box.rect.moveCenter(area.center());
            box.state = QStyle::State_Enabled | (text == kShown ? QStyle::State_On : QStyle::State_Off);
            box.palette = option.palette;
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
        } else {
            const Qt::Alignment horizontal = index.column() == CDlgSetRept::kNumberColumn ? Qt::AlignHCenter : Qt::AlignLeft;
            // The Active text colour is used whatever the focus, so rows look the same when the
            // dialog is inactive.
            painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
            painter->setFont(option.font);
            // The same inset that FitNames adds, so a measured name fits the drawn width.
            painter->drawText(cell.adjusted(kTextInset, 0, -kTextInset, 0),
                              static_cast<int>(horizontal | Qt::AlignTop | Qt::TextSingleLine),
                              text);
        }
        painter->restore();
    }
};

// A click on the tick of a row turns it over; other columns change nothing.
void ToggleTick(QTableWidget* list, int row, int column)
{
    if (column != CDlgSetRept::kTickColumn)
        return;
    QTableWidgetItem* item = list->item(row, column);
    // A click on a cell with no item changes nothing.
    if (item)
        item->setText(item->text() == kShown ? kHidden : kShown);
}

// The name column takes the width its longest name needs; the number column
// gives it room, down to what its title needs, so that the ticks stay in
// sight. Past that the list scrolls sideways.
void FitNames(QTableWidget* list)
{
    using Column = CDlgSetRept::Column;
    const QFontMetrics metrics(list->font());
    // Starts from the present width, so this only ever widens the column.
    int name = list->columnWidth(Column::kNameColumn);
    for (int row = 0; row < list->rowCount(); ++row)
        name = std::max(name, metrics.horizontalAdvance(CellText(list, row, Column::kNameColumn)) + 2 * kTextInset + 1);
    list->setColumnWidth(Column::kNameColumn, name);
    // The room a vertical scroll bar leaves, whether or not the rows need one yet.
    const int room = list->maximumViewportSize().width() - list->verticalScrollBar()->sizeHint().width();
    const int least = list->horizontalHeader()->sectionSizeHint(Column::kNumberColumn);
    // The number column takes what is left after names and ticks, never more than its present
    // width nor less than its header needs: with room 300, names 207 and ticks 60 it gets 33,
    // raised to the header hint if that is larger.
    const int number = std::clamp(room - name - list->columnWidth(Column::kTickColumn), least,
                                  list->columnWidth(Column::kNumberColumn));
    list->setColumnWidth(Column::kNumberColumn, number);
}

} // namespace

CDlgSetRept::CDlgSetRept(QWidget* parent) : QDialog(parent)
{
    OnInitDialog();
}

QTableWidget* CDlgSetRept::MakeList(int id, int x, int y, int width, int height)
{
    // Texts from the resource ids above; the three widths go to the number, name and tick columns.
    const QStringList headers{ui::LoadText(kIdsNumber), ui::LoadText(kIdsReportName), ui::LoadText(kIdsChosen)};
    QTableWidget* list = settingsdialog::MakeList(this, id, dlu::Rect(x, y, width, height), headers, {50, 152, 60});
    // Rows one font height plus 4 px tall, without wrapping, to match the single line the delegate
    // draws.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->setWordWrap(false);
    // Parented to the list, so it is deleted with it.
    list->setItemDelegate(new TickListDelegate(list));
    return list;
}

void CDlgSetRept::OnInitDialog()
{
    settingsdialog::SetUp(*this, QStringLiteral("レポート設定の表示"), 560, 288);

    const struct {
        const char* title;
        int x;
    } groups[] = {{"男性レポート", 8}, {"女性レポート", 192}, {"子供レポート", 376}};
    for (const auto& g : groups)
        (new QGroupBox(QString::fromUtf8(g.title), this))->setGeometry(dlu::Rect(g.x, 7, 176, 238));
    (new QGroupBox(this))->setGeometry(dlu::Rect(8, 249, 544, 30));

    m_listMale = MakeList(1109, 15, 18, 162, 222);
    m_listFemale = MakeList(1110, 199, 18, 162, 222);
    m_listChild = MakeList(1183, 383, 18, 162, 222);

    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    ui::SetControlId(save, 1);
    save->setGeometry(dlu::Rect(142, 258, 88, 14));
    save->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("閉じる(&E)"), this);
    ui::SetControlId(close, 2);
    close->setGeometry(dlu::Rect(342, 258, 88, 14));

    connect(m_listMale, &QTableWidget::cellClicked, this, &CDlgSetRept::OnNMClickMaleList);
    connect(m_listFemale, &QTableWidget::cellClicked, this, &CDlgSetRept::OnNMClickFemaleList);
    connect(m_listChild, &QTableWidget::cellClicked, this, &CDlgSetRept::OnNMClickChildList);
    connect(save, &QPushButton::clicked, this, &CDlgSetRept::OnBnClickedOk);
    connect(close, &QPushButton::clicked, this, &CDlgSetRept::reject);

    // Runs after all controls and connections exist; a failure sets the flag that exec checks.
    if (LoadLists() == 0)
        m_bCancelled = true;
}

int CDlgSetRept::exec()
{
    if (m_bCancelled) {
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

int CDlgSetRept::LoadLists()
{
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return 0;
    // The same pairs as in OnBnClickedOk, so each list reads and writes the same kind.
    const std::pair<QTableWidget*, const Kind*> lists[] = {{m_listMale, &kMen}, {m_listFemale, &kWomen}, {m_listChild, &kChildren}};
    for (const auto& [list, kind] : lists) {
        const std::string sql =
            std::string("SELECT * FROM ReportList WHERE ") + kind->condition + " or Sex='P' ORDER BY ShowOrder ASC";
        const bool filled = settingsdialog::FillList(db, sql, list, [kind](db::Recordset& rs) {
            const QString name = QString::fromStdString(rs.GetCollect("ReportName").ToString());
            // The lambda gives each row its name and tick text, read from the kind's own column.
            return std::pair{name, rs.GetCollect(kind->column).ToBool() ? kShown : kHidden};
        });
        // The first failing list stops the load, leaving the later lists empty.
        if (!filled)
            return 0;
        // Sized after filling, since the widths depend on the names now in the list.
        FitNames(list);
    }
    return 1;
}

void CDlgSetRept::OnNMClickMaleList(int row, int column)
{
    ToggleTick(m_listMale, row, column);
}

void CDlgSetRept::OnNMClickFemaleList(int row, int column)
{
    ToggleTick(m_listFemale, row, column);
}

void CDlgSetRept::OnNMClickChildList(int row, int column)
{
    ToggleTick(m_listChild, row, column);
}

void CDlgSetRept::OnBnClickedOk()
{
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return;
    const std::pair<const QTableWidget*, const Kind*> lists[] = {{m_listMale, &kMen}, {m_listFemale, &kWomen}, {m_listChild, &kChildren}};
    for (const auto& [list, kind] : lists) {
        // For children: "update ReportList set IfShow_C=? where ReportNo=?". A report listed for
        // two kinds is updated once per list, each time in its own column.
        const std::string sql = std::string("update ReportList set IfShow_") + kind->letter + "=? where ReportNo=?";
        for (int row = 0; row < list->rowCount(); ++row) {
            const bool shown = CellText(list, row, kTickColumn) == kShown;
            // The report number comes from the hidden column and is bound as text.
            const std::string reportNo = CellText(list, row, kReportNoColumn).toStdString();
            // The first failing row ends the save without the success message.
            if (!db.Execute(sql, {db::Variant::Bool(shown), db::Variant::Text(reportNo)}))
                return;
        }
    }
    // Shown only when every row of all three lists was written.
    ui::MessageBoxById(kIdsSaved, kIdsHint, base::MbOk | base::MbIconInformation);
}
