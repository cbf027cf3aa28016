/*
 * Builds the expert-advice editor: two tables, one per advice type, filled from Product rows of
 * type A and type B when the dialog is constructed. A click on an advice cell places one shared
 * QPlainTextEdit over that cell, and m_bEditTrend plus the per-table row field remember which cell
 * it serves. When the editor loses the focus, the event filter calls OnEnKillfocusEdit, which
 * copies the text back into that cell and hides the editor. The save button first hands over an
 * editor still open, then rewrites the Suggest field row by row, matched by report number, and
 * closes the dialog.
 */
#include "app/reports/CDlgSuggest.h"

#include "app/reports/DialogUnits.h"
#include "app/reports/SettingsDialogs.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <string>

namespace {

using settingsdialog::CellText;

constexpr int kIdsSystem = 61240; // "システム"
constexpr int kIdsAdvice = 61241; // "専門家のアドバイス"
// Row height in pixels, tall enough for several wrapped lines of advice.
constexpr int kRowHeight = 50;

// White cells, never selected or focused; the advice wraps over the row's height.
class AdviceListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base paint is never called, so no selection highlight or focus rectangle is drawn. Each
    // cell is filled white before its text is drawn.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect cell = option.rect;
        // The save and restore keep this cell's clip, pen and font from reaching the next cell
        // painted.
        painter->save();
        painter->setClipRect(cell);
        painter->fillRect(cell, Qt::white);
        int flags = Qt::TextSingleLine | Qt::AlignHCenter | Qt::AlignVCenter;
        // The system column is left-aligned on one line. The advice column wraps from the top. Any
        // other column, such as the number, is centred.
        if (index.column() == CDlgSuggest::kSystemColumn)
            flags = Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignVCenter;
        else if (index.column() == CDlgSuggest::kAdviceColumn)
            flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
        painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
        painter->setFont(option.font);
        // The text keeps 3 pixels clear on the left and right. For example, a 500-pixel advice
        // cell gets 494 pixels for its text.
        painter->drawText(cell.adjusted(3, 0, -3, 0), flags, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

CDlgSuggest::CDlgSuggest(QWidget* parent) : QDialog(parent)
{
    // The lists are filled here, before the caller can show the dialog. The 0 that LoadAdvice
    // returns on failure is not looked at.
    OnInitDialog();
}

QTableWidget* CDlgSuggest::MakeList(int id, const QRect& rect)
{
    // There are three headed columns: a blank header over a 40-pixel column, then system at 180
    // pixels and advice at 500 pixels.
    QTableWidget* list = settingsdialog::MakeList(this, id, rect, {QString(), ui::LoadText(kIdsSystem), ui::LoadText(kIdsAdvice)},
                                            {40, 180, 500});
    list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Per-pixel scrolling keeps the 50-pixel rows from jumping a whole row at a time.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The delegate is parented to its list, so it is deleted along with that list.
    list->setItemDelegate(new AdviceListDelegate(list));
    return list;
}

void CDlgSuggest::OnInitDialog()
{
    settingsdialog::SetUp(*this, QStringLiteral("専門家のアドバイスを編集"), 533, 300);

    (new QGroupBox(QStringLiteral("隠された問題について"), this))->setGeometry(dlu::Rect(11, 5, 440, 140));
    (new QGroupBox(QStringLiteral("健康動向の問題について"), this))->setGeometry(dlu::Rect(11, 153, 440, 140));
    m_listHidden = MakeList(1093, dlu::Rect(18, 16, 424, 122));
    m_listTrend = MakeList(1094, dlu::Rect(18, 165, 424, 122));

    // Neither button is the default: Enter does nothing here.
    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    ui::SetControlId(save, 3);
    save->setGeometry(dlu::Rect(458, 19, 68, 18));
    save->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("閉じる(&E)"), this);
    ui::SetControlId(close, 2);
    close->setGeometry(dlu::Rect(458, 42, 68, 18));
    close->setAutoDefault(false);

    // The cell editor: multi-line, no border, no scroll bars, hidden until a cell is clicked.
    m_edit = new QPlainTextEdit(this);
    ui::SetControlId(m_edit, 1095);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus away instead of typing a tab. Losing the focus this way also writes the
    // text back through the event filter.
    m_edit->setTabChangesFocus(true);
    m_edit->setFont(font());
    m_edit->hide();
    // The filter lets eventFilter see the editor's FocusOut, which ends an edit.
    m_edit->installEventFilter(this);

    connect(m_listHidden, &QTableWidget::cellClicked, this, &CDlgSuggest::OnNMClickHiddenList);
    connect(m_listTrend, &QTableWidget::cellClicked, this, &CDlgSuggest::OnNMClickTrendList);
    connect(save, &QPushButton::clicked, this, &CDlgSuggest::OnBnClickedSave);
    // Close discards anything not yet saved; the cells' edits live only in the tables.
    connect(close, &QPushButton::clicked, this, &CDlgSuggest::reject);

    LoadAdvice();
}

// Opens its own connection and fills the hidden list first, then the trend list. The first failure
// returns 0 at once, so if the type-A query fails, the trend list is never filled.
int CDlgSuggest::LoadAdvice()
{
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return 0;
    const std::pair<QTableWidget*, const char*> lists[] = {
        {m_listHidden, "SELECT * FROM Product WHERE Type='A' ORDER BY ReportNo"},
        {m_listTrend, "SELECT * FROM Product WHERE Type='B' ORDER BY ReportNo"},
    };
    for (const auto& [list, sql] : lists) {
        // Each record becomes a (System, Suggest) pair of display texts.
        const bool filled = settingsdialog::FillList(db, sql, list, [](db::Recordset& rs) {
            const QString system = QString::fromStdString(rs.GetCollect("System").ToString());
            return std::pair{system, QString::fromStdString(rs.GetCollect("Suggest").ToString())};
        });
        if (!filled)
            return 0;
    }
    return 1;
}

void CDlgSuggest::ShowEditor(const QString& text)
{
    m_edit->setPlainText(text);
    // The editor is shown before it takes the focus, since a hidden widget does not receive focus.
    // It is raised above the table because it belongs to the dialog, not to the table.
    m_edit->show();
    m_edit->raise();
    m_edit->setFocus(Qt::MouseFocusReason);
    // With all of the text selected, the first keystroke replaces the old advice.
    m_edit->selectAll();
    m_edit->ensureCursorVisible();
}

void CDlgSuggest::OpenEditor(QTableWidget* list, int row)
{
    // Over the clicked cell, inside its grid lines.
    const QRect cell = list->visualRect(list->model()->index(row, kAdviceColumn));
    // The cell rectangle is in viewport coordinates. It is mapped to the dialog's coordinates
    // because the editor is a child of the dialog.
    const QPoint topLeft = list->viewport()->mapTo(this, cell.topLeft());
    // The editor is 1 pixel narrower and 2 pixels shorter than the cell, so the grid lines stay
    // visible. For example, a 500 x 50 cell gets a 499 x 48 editor.
    m_edit->setGeometry(QRect(topLeft, QSize(cell.width() - 1, cell.height() - 2)));
    ShowEditor(CellText(list, row, kAdviceColumn));
}

void CDlgSuggest::OnNMClickHiddenList(int row, int column)
{
    if (column != kAdviceColumn)
        return;
    // Any earlier edit was already written back when the click took the focus to the table, so the
    // row fields can be replaced here.
    OpenEditor(m_listHidden, row);
    m_nEditRowHidden = row;
    m_bEditTrend = 0;
}

void CDlgSuggest::OnNMClickTrendList(int row, int column)
{
    if (column != kAdviceColumn)
        return;
    OpenEditor(m_listTrend, row);
    m_nEditRowTrend = row;
    m_bEditTrend = 1;
}

void CDlgSuggest::OnEnKillfocusEdit()
{
    // Only the table the editor was opened on is used, together with that table's own remembered
    // row.
    QTableWidget* list = m_bEditTrend ? m_listTrend : m_listHidden;
    const int row = m_bEditTrend ? m_nEditRowTrend : m_nEditRowHidden;
    // If no item exists at that row, the text is dropped, but the editor is still hidden.
    if (QTableWidgetItem* item = list->item(row, kAdviceColumn))
        item->setText(m_edit->toPlainText());
    m_edit->hide();
}

bool CDlgSuggest::eventFilter(QObject* watched, QEvent* event)
{
    // A context menu of its own takes the focus only for a moment.
    if (watched == m_edit && event->type() == QEvent::FocusOut && m_edit->isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        OnEnKillfocusEdit();
    // The event always goes on to the base filter as well, so the editor still handles its own
    // focus-out.
    return QDialog::eventFilter(watched, event);
}

// Returns false only when a query cannot be opened, and stops there. Rows before that point have
// already been written.
bool CDlgSuggest::SaveList(CAdoDatabase& db, const QTableWidget* list, const char* sql)
{
    for (int row = 0; row < list->rowCount(); ++row) {
        const std::string reportNo = CellText(list, row, kReportNoColumn).toStdString();
        if (!db.OpenRecordset(sql, {db::Variant::Text(reportNo)}))
            return false;
        // A row that no longer matches is reported and skipped; it is never created.
        try {
            db.m_pRecordset->PutCollect("Suggest", db::Variant::Text(CellText(list, row, kAdviceColumn).toStdString()));
            db.m_pRecordset->Update();
        } catch (const db::Error& e) {
            base::ShowMessage(e.Description());
        }
        // The recordset is closed even after a reported error, so the next row opens a new one.
        db.m_pRecordset->Close();
    }
    return true;
}

void CDlgSuggest::OnBnClickedSave()
{
    // An editor still open (the save reached by its mnemonic) hands its text over first.
    if (m_edit->isVisible())
        OnEnKillfocusEdit();
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return;
    // A failure on the hidden list skips the trend list and leaves the dialog open.
    if (!SaveList(db, m_listHidden, "select * from Product where ReportNo=? and Type='A'"))
        return;
    if (!SaveList(db, m_listTrend, "select * from Product where ReportNo=? and Type='B'"))
        return;
    // The dialog closes through reject, so its result is Rejected even after a successful save.
    reject();
}
