/*
 * Builds the examinee record page: twelve label/value pairs for the examinee's data, a table of
 * their measurements and a row of four buttons. SetExamer reads one Examer row into the value
 * labels. FillRecords reads that examinee's MeasData rows into the table and keeps each MeasID in
 * a hidden last column. A click in the first column toggles a "1"/"0" text that RecordDelegate
 * draws as a check box, and TickedMeasIDs gathers the ticked rows' ids for the buttons.
 * FillRecords uses the id SetExamer stores, so SetExamer must run first. resizeEvent places every
 * control from the page size.
 */
#include "app/shell/CTabPage1.h"

#include "app/reports/CProgress.h"
#include "app/reports/OleDate.h"
#include "app/reports/ReportHeader.h"
#include "app/shell/CAdoDatabase.h"
#include "app/shell/CTabTitle.h"
#include "app/shell/ExamineeRules.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/StringTable.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>

#include <algorithm>

namespace {

// Reads a string resource by id and returns it as a QString, used for the column headers.
QString Load(int id)
{
    return QString::fromStdString(res::LoadString(id));
}

constexpr std::uint32_t kValueColour = 0xC00000;
// The most a left-column value label may be wide.
constexpr int kValueWidth = 320;
// The distance between the starts of the two info columns on a wide page.
constexpr int kInfoPitch = 440;
// The record columns' widths on a page wide enough for them all (the MeasID column is hidden).
constexpr int kColumnWidths[CTabPage1::kMeasIdColumn] = {85, 120, 120, 120, 80, 80, 80, 80};
// Every record row has this fixed height.
constexpr int kRowHeight = 22;

// Rows drawn as the page wants them: white cells, a check box for the tick
// column, texts inset by 3 pixels; the selection is not shown.
class RecordDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every cell is filled white first, so a selected row looks like any other.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect cell = option.rect;
        painter->save();
        painter->fillRect(cell, Qt::white);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() == 0) {
            const QRect inset = cell.adjusted(3, 2, -3, -2);
            const int side = std::min(inset.width(), inset.height());
            QStyleOptionButton box;
            // The box is a square whose side is the smaller side of the inset cell, centred in it.
            // For example, an 85x22 cell gives a 79x18 inset, so the box is 18 pixels square.
            box.rect = QRect(inset.center().x() - side / 2, inset.top() + (inset.height() - side) / 2, side, side);
            // Only the exact text "1" draws the box ticked; an empty cell draws it unticked.
            box.state = QStyle::State_Enabled | (text == QStringLiteral("1") ? QStyle::State_On : QStyle::State_Off);
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        } else {
            // The name column and the MeasID column are left-aligned; the other columns are
            // centred. Texts too wide for their cell end in an ellipsis.
            const bool left = index.column() == 3 || index.column() == CTabPage1::kMeasIdColumn;
            const QRect area = TextArea(cell);
            painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
            painter->setFont(option.font);
            painter->drawText(area, Qt::TextSingleLine | Qt::AlignVCenter | (left ? Qt::AlignLeft : Qt::AlignHCenter),
                              option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
        }
        painter->restore();
    }

    // A text cut short by its column shows whole as the cell's tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        // Help events other than tooltips go to the base class.
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        // A tooltip appears only for a text column whose text is wider than its text area.
        // Otherwise any tooltip still showing from another cell is hidden. Returning true marks
        // the event handled either way.
        if (index.column() != 0 && option.fontMetrics.horizontalAdvance(text) > TextArea(option.rect).width())
            QToolTip::showText(event->globalPos(), text, view);
        else
            QToolTip::hideText();
        return true;
    }

private:
    // paint and helpEvent share this 3-pixel side inset, so the ellipsis and the tooltip agree on
    // when a text is cut.
    static QRect TextArea(const QRect& cell) { return cell.adjusted(3, 0, -3, 0); }
};

// Label text, value control and label control of the basic information, in
// page order: left column then right column, row by row.
struct InfoField {
    const char* label;
    int labelId;
    int valueId;
};
// The value ids do not run in page order. The left column holds 1034 to 1039, the right column
// holds 1041 to 1045, and 1040 comes last.
constexpr InfoField kInfo[12] = {
    {"名前:", 1170, 1034},   {"性别:", 1171, 1041},   {"生年月日:", 1172, 1035}, {"身長:", 1173, 1042},
    {"体重:", 1174, 1036},   {"携帶:", 1175, 1043},   {"電話番号:", 1176, 1037}, {"Email:", 1177, 1044},
    {"部門:", 1178, 1038},   {"勤務先:", 1179, 1045}, {"住所:", 1180, 1039},     {"注釈:", 1181, 1040},
};

} // namespace

CTabPage1::CTabPage1(QWidget* parent) : QWidget(parent)
{
    m_title[0] = new CTabTitle(this);
    ui::SetControlId(m_title[0], 1168);
    m_title[0]->setText(QStringLiteral("基本情報"));
    m_title[0]->setGeometry(15, 10, 130, 30);
    m_title[1] = new CTabTitle(this);
    ui::SetControlId(m_title[1], 1169);
    m_title[1]->setText(QStringLiteral("測定記錄"));
    m_title[1]->setGeometry(15, 211, 130, 30);

    // Both fonts are 16 pixels high; the values are bold.
    const QFont labelFont = ui::FontWithHeight(font(), 16, 400);
    const QFont valueFont = ui::FontWithHeight(font(), 16, 700);
    for (int i = 0; i < 12; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kInfo[i].label), this);
        ui::SetControlId(label, kInfo[i].labelId);
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // One line each, however long or broken the text: the rows are close together.
        auto* value = new ElidedLabel(this);
        ui::SetControlId(value, kInfo[i].valueId);
        value->setFont(valueFont);
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, ui::FromColorref(kValueColour));
        value->setPalette(palette);
        m_labels[i] = label;
        // m_values is indexed by value id minus 1034 (0 to 11), so SetExamer can address a field
        // by its control id. m_labels stays in page order for PlaceInfo.
        m_values[kInfo[i].valueId - 1034] = value;
    }

    m_frame = new QFrame(this);
    ui::SetControlId(m_frame, 1167);
    // The list sits one pixel inside this sunken frame; see resizeEvent.
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    m_list = new QTableWidget(0, kColumnCount, this);
    ui::SetControlId(m_list, kListId);
    m_list->setFrameStyle(QFrame::NoFrame);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited, so a tick changes only through OnNMClickList.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setItemDelegate(new RecordDelegate(m_list));
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, Qt::white);
    m_list->setPalette(listPalette);
    // The ninth header is empty because its column, the MeasID column, is hidden.
    m_list->setHorizontalHeaderLabels({Load(61231), Load(61232), Load(61233), Load(61223), Load(61234), Load(61224),
                                       Load(61226), Load(61227), QString()});
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_list->horizontalHeader()->setHighlightSections(false);
    // A minimum section size of 0 lets FitRecordColumns shrink the columns as far as the list
    // needs.
    m_list->horizontalHeader()->setMinimumSectionSize(0);
    m_list->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < kMeasIdColumn; ++c)
        m_list->setColumnWidth(c, kColumnWidths[c]);
    // The hidden column still holds the MeasID text that TickedMeasIDs reads.
    m_list->setColumnHidden(kMeasIdColumn, true);
    connect(m_list, &QTableWidget::cellClicked, this, &CTabPage1::OnNMClickList);

    auto button = [&](const char* text, int id) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        ui::SetControlId(b, id);
        // The buttons are not auto-default, so focus does not turn one of them into the default
        // button.
        b->setAutoDefault(false);
        return b;
    };
    m_btnOpen = button("開 く", 1031);
    m_btnDelete = button("削 除", 1033);
    m_btnCompare = button("比較(&F)", 1152);
    m_btnMail = button("メール送信", 1213);
    const QFont buttonFont = ui::FontWithHeight(m_btnOpen->font(), 18, 700);
    for (QPushButton* b : {m_btnOpen, m_btnDelete, m_btnCompare, m_btnMail})
        b->setFont(buttonFont);
    // Laid out for a page 870 pixels wide; a narrower page draws the row in.
    m_buttonRow = {{{m_btnOpen, 45, 140}, {m_btnDelete, 205, 140}, {m_btnCompare, 445, 140}, {m_btnMail, 685, 140}},
                   0, 870, buttonFont};
    connect(m_btnOpen, &QPushButton::clicked, this, &CTabPage1::OnBnClickedOpen);
    connect(m_btnDelete, &QPushButton::clicked, this, &CTabPage1::OnBnClickedDelete);
    connect(m_btnCompare, &QPushButton::clicked, this, &CTabPage1::OnBnClickedCompare);
    connect(m_btnMail, &QPushButton::clicked, this, &CTabPage1::OnBnClickedSendMail);
}

void CTabPage1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // For example, h = 600 puts the frame at y 242 to 532 and the list one pixel inside it. That
    // leaves room above the button band, which paintEvent draws from y h - 61.
    m_frame->setGeometry(15, 242, w - 30, h - 309);
    m_list->setGeometry(16, 243, w - 32, h - 311);
    m_buttonRow.Fit(w, h - 50, 30);
    PlaceInfo(w);
    // This must come after the list's geometry is set, because it reads the list's new width.
    FitRecordColumns();
}

void CTabPage1::PlaceInfo(int w)
{
    // Two columns 440 pixels apart; on a narrow page they share its width.
    const int pitch = std::min(kInfoPitch, (w - 45) / 2);
    for (int i = 0; i < 12; ++i) {
        const int x = 30 + (i % 2) * pitch;
        // Each column has six rows, 26 pixels apart, starting at y 52.
        const int y = 52 + 26 * (i / 2);
        m_labels[i]->setGeometry(x, y, 100, 22);
        // The left column's values end before the right column; the right column's reach to the frame.
        const int width = (i % 2) ? w - x - 123 : std::min(kValueWidth, pitch - 120);
        m_values[kInfo[i].valueId - 1034]->setGeometry(x + 108, y, std::max(0, width), 22);
    }
}

void CTabPage1::FitRecordColumns()
{
    // The columns keep their widths where the list has room for them all;
    // in a narrower list they shrink alike, leaving room for a vertical
    // scroll bar, so the list never scrolls sideways.
    int total = 0;
    // The widths add up to 765.
    for (int width : kColumnWidths)
        total += width;
    // The room leaves space for a vertical scroll bar even when none is shown, so its appearing
    // does not force sideways scrolling.
    const int room = m_list->width() - 2 * m_list->frameWidth() - m_list->verticalScrollBar()->sizeHint().width();
    // For example, a room of 600 gives a factor of 600/765 ≈ 0.784, so a 120-pixel column becomes
    // 94 after truncation. A negative room gives a factor of 0.
    const double factor = room >= total ? 1.0 : std::max(0, room) / static_cast<double>(total);
    for (int c = 0; c < kMeasIdColumn; ++c)
        m_list->setColumnWidth(c, static_cast<int>(kColumnWidths[c] * factor));
}

void CTabPage1::paintEvent(QPaintEvent*)
{
    // Frames and a striped band behind the buttons; the ground itself is the list page's.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ui::FromColorref(0x696969), 0));
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.drawLine(15, 40, w - 30, 40);
    painter.setPen(QPen(ui::FromColorref(0xA0A0A0), 0));
    painter.drawRect(15, h - 61, w - 31, 50);
    painter.setPen(QPen(ui::FromColorref(0xC8C8C8), 0));
    // The 24 lines, 2 pixels apart, run from y h - 59 to h - 13, inside the band's rectangle,
    // which ends at h - 11.
    for (int i = 0; i < 24; ++i)
        painter.drawLine(16, h - 59 + 2 * i, w - 17, h - 59 + 2 * i);
}

void CTabPage1::SetExamer(int examerId)
{
    // The page is cleared first, so a failed or empty read leaves it blank.
    m_nExamerID = 0;
    for (QLabel* value : m_values)
        value->clear();
    if (examerId == 0)
        return;
    // The id is stored before the database is read, so FillRecords still lists this examinee's
    // measurements when the Examer row cannot be shown.
    m_nExamerID = examerId;

    CAdoDatabase db;
    if (!db.Open("Data.dll") ||
        !db.OpenRecordset("SELECT * FROM Examer WHERE ExamerID=?", {db::Variant::Integer(examerId)}))
        return;
    db::Recordset& rs = *db.m_pRecordset;
    // With no matching row the page stays blank, but the stored id is kept.
    if (rs.IsEOF())
        return;
    auto set = [&](int valueId, const std::string& text) { m_values[valueId - 1034]->setText(QString::fromStdString(text)); };
    auto column = [&](const char* name) { return rs.GetCollect(name).ToString(); };
    // The unit follows a height or weight only when there is one.
    auto withUnit = [](const std::string& text, const char* unit) { return text.empty() ? text : text + unit; };
    try {
        // A null or true Sex shows string 61205; only a false value shows 61206.
        const db::Variant sex = rs.GetCollect("Sex");
        set(1034, column("Name"));
        set(1041, res::LoadString(!sex.IsNull() && !sex.ToBool() ? 61206 : 61205));
        set(1035, FormatDateValue(rs.GetCollect("Birthday"), '/'));
        set(1042, withUnit(column("Height"), " cm"));
        set(1036, withUnit(column("Weight"), " kg"));
        set(1043, column("Mobile"));
        set(1037, column("Telephone"));
        set(1044, column("Email"));
        set(1038, column("Company"));
        set(1045, column("Job"));
        set(1039, column("Address"));
        set(1040, column("Remark"));
    } catch (const db::Error& e) {
        // The fields read so far stay shown.
        base::ShowMessage(e.Description());
    }
    // Reached after a caught error too, so the recordset is closed in both cases.
    rs.Close();
}

void CTabPage1::FillRecords()
{
    // The old rows are removed first, so a failed open leaves the list empty.
    m_list->setRowCount(0);
    CAdoDatabase db;
    if (!db.Open("Data.dll") ||
        !db.OpenRecordset("SELECT m.MeasID,m.MeasDate,m.Height,m.Weight,e.Name,e.Birthday,e.Sex FROM MeasData AS m "
                          "LEFT JOIN Examer AS e ON m.ExamerID=e.ExamerID WHERE e.ExamerID=? ORDER BY m.MeasID DESC",
                          {db::Variant::Integer(m_nExamerID)}))
        return;
    db::Recordset& rs = *db.m_pRecordset;
    try {
        // The row counter follows the recordset, so each record is inserted at the end and keeps
        // the query's newest-first order.
        for (int row = 0; !rs.IsEOF(); rs.MoveNext(), ++row) {
            const db::Variant measDate = rs.GetCollect("MeasDate");
            // The age is counted from the birthday to the measurement's own date, not to today.
            const int age =
                AgeInYears(reports::VariantToOleDate(rs.GetCollect("Birthday")), reports::VariantToOleDate(measDate));
            // The cells follow the header order. The empty first cell starts the row unticked, and
            // the MeasID goes last into the hidden column. Unlike SetExamer, the height and weight
            // get their units even when empty.
            const std::string cells[kColumnCount] = {
                "",
                FormatDateValue(measDate, '-'),
                FormatTimeValue(measDate),
                rs.GetCollect("Name").ToString(),
                base::FormatInt(age),
                res::LoadString(rs.GetCollect("Sex").ToBool() ? 61205 : 61206),
                rs.GetCollect("Height").ToString() + " cm",
                rs.GetCollect("Weight").ToString() + " kg",
                rs.GetCollect("MeasID").ToString(),
            };
            m_list->insertRow(row);
            for (int c = 0; c < kColumnCount; ++c)
                m_list->setItem(row, c, new QTableWidgetItem(QString::fromStdString(cells[c])));
        }
    } catch (const db::Error& e) {
        // The rows read so far stay listed.
        base::ShowMessage(e.Description());
    }
    rs.Close();
}

void CTabPage1::OnNMClickList(int row, int column)
{
    // Clicks outside the tick column or outside the rows do nothing.
    if (column != 0 || row < 0 || row >= m_list->rowCount())
        return;
    QTableWidgetItem* tick = m_list->item(row, 0);
    // A row may lack a tick item, so one is created on the first click.
    if (!tick)
        m_list->setItem(row, 0, tick = new QTableWidgetItem);
    // "1" turns into "0", and any other text, including an empty one, turns into "1".
    tick->setText(tick->text() == QStringLiteral("1") ? QStringLiteral("0") : QStringLiteral("1"));
}

std::vector<int> CTabPage1::TickedMeasIDs() const
{
    std::vector<int> ids;
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const QTableWidgetItem* tick = m_list->item(row, 0);
        if (!tick || tick->text() != QStringLiteral("1"))
            continue;
        const QTableWidgetItem* id = m_list->item(row, kMeasIdColumn);
        // A ticked row without an id item yields 0; otherwise the leading number of its text is
        // used.
        ids.push_back(id ? ReadLeadingInt(id->text().toStdString()) : 0);
    }
    return ids;
}

void CTabPage1::OnBnClickedOpen()
{
    const std::vector<int> ticked = TickedMeasIDs();
    // A 0 id counts as no tick, so the same message is shown.
    if (ticked.empty() || ticked.front() == 0) {
        ui::MessageBoxById(61235);
        return;
    }
    CProgress progress;
    progress.m_nMeasID = ticked.front();
    // reportReady is emitted only when the progress dialog ends as Accepted.
    if (progress.exec() == QDialog::Accepted)
        emit reportReady(ticked.front());
}

void CTabPage1::OnBnClickedDelete()
{
    const std::vector<int> ticked = TickedMeasIDs();
    if (ticked.empty()) {
        ui::MessageBoxById(61236);
        return;
    }
    if (ui::MessageBoxById(61237, 61259, base::MbYesNo | base::MbIconQuestion) != base::IdYes)
        return;
    // One statement for all ticked rows, each id bound.
    std::string sql = "delete * from MeasData where MeasID in (";
    std::vector<db::Variant> params;
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        // For example, three ticked rows build "... in (?,?,?)" with three bound ids.
        sql += i ? ",?" : "?";
        params.push_back(db::Variant::Integer(ticked[i]));
    }
    sql += ")";
    CAdoDatabase db;
    if (!db.Open("Data.dll") || !db.Execute(sql, params))
        return;
    // This connection is closed before FillRecords opens its own.
    db.Close();
    FillRecords();
}

void CTabPage1::OnBnClickedCompare()
{
    const std::vector<int> ticked = TickedMeasIDs();
    if (ticked.size() != 2) {
        ui::MessageBoxById(61253);
        return;
    }
    // The list runs newest first, so the upper ticked row is the newer measurement.
    emit compareRequested(ticked[0], ticked[1]);
}

void CTabPage1::OnBnClickedSendMail()
{
    const std::vector<int> ticked = TickedMeasIDs();
    // Only the first ticked measurement is mailed; a 0 id counts as no tick.
    if (ticked.empty() || ticked.front() == 0) {
        ui::MessageBoxById(61262);
        return;
    }
    emit mailRequested(ticked.front());
}
