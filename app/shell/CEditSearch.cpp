/*
 * Builds the examinee search dialog: criteria boxes, a sex choice that may stay unset, and a
 * result table whose hidden column 1 holds each row's ExamerID. Search builds a parameterised
 * query over Examer from only the filled criteria and lists matches, highest id first; Clear
 * empties both criteria and results. Select takes the topmost selected row and a double-click
 * takes the row under the pointer; both set m_nExamerID and accept. Enter is swallowed by
 * keyPressEvent, and no button is auto-default.
 */
#include "app/shell/CEditSearch.h"

#include "app/shell/CAdoDatabase.h"
#include "app/shell/ExamineeRules.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/StringTable.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Load(int id)
{
    // String-table text by id, read as UTF-8 by fromStdString.
    return QString::fromStdString(res::LoadString(id));
}

// The columns the like-condition boxes 1079 to 1083 search, in box order.
const char* const kLikeColumns[5] = {"Mobile", "Telephone", "Company", "Job", "Address"};

// The result columns' widths; a column widens to show its longest text whole.
constexpr int kColumnWidths[8] = {20, 0, 60, 40, 80, 60, 60, 80};

} // namespace

CEditSearch::CEditSearch(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("検索テスト人"));
    const QIcon icon = ui::LoadIcon(106);
    if (!icon.isNull())
        setWindowIcon(icon);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    layout->addLayout(grid);

    auto edit = [&](int id) {
        auto* e = new QLineEdit(this);
        ui::SetControlId(e, id);
        return e;
    };
    // Each logical column takes three grid columns (label, field, unit), so column 1 fills grid
    // columns 3 to 5.
    auto place = [&](const char* label, QWidget* field, int row, int column, const char* unit = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, column * 3, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, row, column * 3 + 1);
        if (unit)
            grid->addWidget(new QLabel(QString::fromUtf8(unit), this), row, column * 3 + 2);
    };

    m_editName = edit(1076);
    place("名前:", m_editName, 0, 0);

    auto* sexRow = new QWidget(this);
    auto* sexLayout = new QHBoxLayout(sexRow);
    sexLayout->setContentsMargins(0, 0, 0, 0);
    m_radioMale = new QRadioButton(QStringLiteral("男性"), sexRow);
    ui::SetControlId(m_radioMale, 1072);
    m_radioFemale = new QRadioButton(QStringLiteral("女性"), sexRow);
    ui::SetControlId(m_radioFemale, 1074);
    // Kept as a member because OnBnClickedClear must switch its exclusivity off and back on.
    m_sexGroup = new QButtonGroup(this);
    m_sexGroup->addButton(m_radioMale);
    m_sexGroup->addButton(m_radioFemale);
    sexLayout->addWidget(m_radioMale);
    sexLayout->addWidget(m_radioFemale);
    sexLayout->addStretch(1);
    place("性别:", sexRow, 0, 1);

    m_editHeight = edit(1077);
    place("身長:", m_editHeight, 1, 0, "cm");
    m_editWeight = edit(1078);
    place("体重:", m_editWeight, 1, 1, "kg");

    const char* labels[5] = {"携帶:", "電話番号:", "部門:", "勤務先:", "住所:"};
    for (int i = 0; i < 5; ++i) {
        m_editLike[i] = edit(1079 + i);
        // i/2 and i%2 lay the five boxes two to a row: rows 2, 2, 3, 3 and 4, the last alone in
        // the left column.
        place(labels[i], m_editLike[i], 2 + i / 2, i % 2);
    }

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* text, int id) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        ui::SetControlId(b, id);
        // Enter runs nothing in this dialog, not even the focused button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    connect(button("檢索(&S)", 1085), &QPushButton::clicked, this, &CEditSearch::OnBnClickedSearch);
    connect(button("パージ(&U)", 1087), &QPushButton::clicked, this, &CEditSearch::OnBnClickedClear);
    layout->addLayout(buttons);

    layout->addWidget(new QLabel(QStringLiteral("受診者の検索:"), this));
    // Column 0 holds the 1-based row number and hidden column 1 the ExamerID that RowExamerID
    // reads back.
    m_listResult = new QTableWidget(0, 8, this);
    ui::SetControlId(m_listResult, kListId);
    m_listResult->verticalHeader()->hide();
    m_listResult->setShowGrid(true);
    m_listResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listResult->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listResult->setWordWrap(false);
    m_listResult->setHorizontalHeaderLabels({QString(), QStringLiteral("ID"), Load(61223), Load(61224), Load(61225),
                                             Load(61226), Load(61227), Load(61228)});
    m_listResult->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_listResult->horizontalHeader()->setHighlightSections(false);
    // Lets narrow widths from kColumnWidths, such as 20 for the row number, take effect below the
    // header's usual minimum.
    m_listResult->horizontalHeader()->setMinimumSectionSize(0);
    for (int c = 0; c < 8; ++c)
        m_listResult->setColumnWidth(c, kColumnWidths[c]);
    m_listResult->setColumnHidden(1, true);
    // Double-clicks reach the viewport, not the table itself, so the filter is installed there.
    m_listResult->viewport()->installEventFilter(this);
    layout->addWidget(m_listResult, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* pick = new QPushButton(QStringLiteral("選択"), this);
    ui::SetControlId(pick, 1086);
    pick->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("閉じる(&E)"), this);
    ui::SetControlId(close, 2);
    close->setAutoDefault(false);
    bottom->addWidget(pick);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(pick, &QPushButton::clicked, this, &CEditSearch::OnBnClickedSelect);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(560, 480);
}

void CEditSearch::OnBnClickedSearch()
{
    const QString name = m_editName->text();
    // Female binds 0 and male -1 into the Sex condition; 1 only marks no choice and is never
    // bound.
    const int sex = m_radioFemale->isChecked() ? 0 : m_radioMale->isChecked() ? -1 : 1; // 1: none chosen
    const QString height = m_editHeight->text();
    const QString weight = m_editWeight->text();
    bool anything = !name.isEmpty() || sex != 1 || !height.isEmpty() || !weight.isEmpty();
    for (QLineEdit* e : m_editLike)
        anything = anything || !e->text().isEmpty();
    // With nothing to search on, the previous results stay listed.
    if (!anything)
        return;

    // Cleared before querying so a new search never appends to the last one.
    m_listResult->setRowCount(0);

    // Every typed text is a bound value; '%' and '_' in it still match as the pattern's wildcards.
    std::string sql = "select * from Examer where ExamerID<>0";
    std::vector<db::Variant> params;
    auto like = [&](const char* column, const QString& text) {
        if (text.isEmpty())
            return;
        // The fixed ExamerID<>0 term lets each condition start with " and "; for example, name ab
        // adds " and Name like ?" with the value %ab%, matching ab anywhere in the name.
        sql += std::string(" and ") + column + " like ?";
        params.push_back(db::Variant::Text("%" + text.toStdString() + "%"));
    };
    like("Name", name);
    if (sex != 1) {
        sql += " and Sex=?";
        params.push_back(db::Variant::Integer(sex));
    }
    if (!height.isEmpty()) {
        // Height and weight must equal the stored text exactly, so 170 does not match a stored
        // 0170.
        sql += " and Height=?";
        params.push_back(db::Variant::Text(height.toStdString()));
    }
    if (!weight.isEmpty()) {
        sql += " and Weight=?";
        params.push_back(db::Variant::Text(weight.toStdString()));
    }
    for (int i = 0; i < 5; ++i)
        like(kLikeColumns[i], m_editLike[i]->text());
    sql += " order by ExamerID desc";

    CAdoDatabase db;
    // A failed open or query returns silently with the table empty.
    if (!db.Open("Data.dll") || !db.OpenRecordset(sql, params))
        return;
    db::Recordset& rs = *db.m_pRecordset;
    try {
        for (int row = 0; !rs.IsEOF(); rs.MoveNext(), ++row) {
            const auto text = [&](const char* column) { return rs.GetCollect(column).ToString(); };
            // Sex shows string 61229 for a true value and 61230 otherwise; the birthday is
            // formatted with '-' between its parts.
            const std::string cells[8] = {
                base::FormatInt(row + 1),
                text("ExamerID"),
                text("Name"),
                res::LoadString(rs.GetCollect("Sex").ToBool() ? 61229 : 61230),
                FormatDateValue(rs.GetCollect("Birthday"), '-'),
                text("Height") + " cm",
                text("Weight") + " kg",
                text("Mobile"),
            };
            m_listResult->insertRow(row);
            for (int c = 0; c < 8; ++c) {
                auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
                item->setTextAlignment(Qt::AlignCenter);
                m_listResult->setItem(row, c, item);
            }
        }
    } catch (const db::Error& e) {
        // The rows read so far stay listed.
        base::ShowMessage(e.Description());
    }
    rs.Close();
    // Each visible column fits its contents but never shrinks below its kColumnWidths entry:
    // column 3 (40) whose text needs 35 stays 40, one needing 120 grows to 120.
    for (int c = 0; c < 8; ++c) {
        if (m_listResult->isColumnHidden(c))
            continue;
        m_listResult->resizeColumnToContents(c);
        m_listResult->setColumnWidth(c, std::max(kColumnWidths[c], m_listResult->columnWidth(c)));
    }
}

void CEditSearch::OnBnClickedClear()
{
    m_editName->clear();
    m_editHeight->clear();
    m_editWeight->clear();
    for (QLineEdit* e : m_editLike)
        e->clear();
    // An exclusive group never clears its last checked button by itself.
    m_sexGroup->setExclusive(false);
    m_radioMale->setChecked(false);
    m_radioFemale->setChecked(false);
    m_sexGroup->setExclusive(true);
    m_listResult->setRowCount(0);
}

int CEditSearch::RowExamerID(int row) const
{
    // A negative row, as indexAt gives for empty space, or a missing cell yields 0.
    const QTableWidgetItem* item = row >= 0 ? m_listResult->item(row, 1) : nullptr;
    return item ? ReadLeadingInt(item->text().toStdString()) : 0;
}

void CEditSearch::OnBnClickedSelect()
{
    const QModelIndexList rows = m_listResult->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // With extended selection several rows may be chosen; the one nearest the top wins, whatever
    // order selectedRows lists them in.
    int first = rows.first().row();
    for (const QModelIndex& index : rows)
        first = std::min(first, index.row());
    m_nExamerID = RowExamerID(first);
    accept();
}

void CEditSearch::OnNMDblclkList(int row)
{
    // A double-click on empty space passes -1, so m_nExamerID becomes 0 and the dialog still
    // accepts.
    m_nExamerID = RowExamerID(row);
    accept();
}

bool CEditSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listResult->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        OnNMDblclkList(m_listResult->indexAt(mouse->position().toPoint()).row());
        // Consumed so the table does not also act on the double-click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CEditSearch::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are consumed so QDialog's default-button handling never runs; other keys,
    // Escape among them, go to the base.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
