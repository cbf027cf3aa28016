/*
 * Builds the examinee editor, fills it from the GroupList and Examer tables and writes one Examer
 * row back. exec() runs Load first, and Load wraps LoadRows so that a db::Error is shown as a
 * message and the dialog never opens. LoadRows lists the groups with their ids as item data, sets
 * sex to male and the birth date to now, and reads the stored row only when m_nExamerID is
 * non-zero. OnBnClickedOk checks group, name, birth year, height and weight in that order, stops
 * at the first failure with a message and focus, and accepts only after SaveRegisterRow succeeds.
 */
#include "app/shell/CEditClient.h"

#include "app/shell/CAdoDatabase.h"
#include "app/shell/ExamineeRules.h"
#include "app/reports/OleDate.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <ctime>

namespace {

constexpr int kBitmapMale = 212;
constexpr int kBitmapFemale = 213;
constexpr int kIdsNoGroup = 61293;

db::Variant Int(int v)
{
    return db::Variant::Integer(v);
}

// toStdString yields UTF-8, so Japanese text reaches the database as UTF-8 bytes.
db::Variant Text(const QString& text)
{
    return db::Variant::Text(text.toStdString());
}

// The local date and time now, by the program's clock.
QDateTime Now()
{
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below; localtime_r fills tm in
    // local time.
    const std::time_t t = base::NowSeconds();
    std::tm tm{};
    localtime_r(&t, &tm);
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec));
}

QLabel* Label(const char* text, QWidget* parent, int id = 0)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (id)
        ui::SetControlId(label, id);
    return label;
}

// The red mark of a required entry.
QLabel* Asterisk(int id, QWidget* parent)
{
    QLabel* mark = Label("*", parent, id);
    QPalette palette = mark->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    mark->setPalette(palette);
    return mark;
}

template <typename T>
T* WithId(T* control, int id)
{
    ui::SetControlId(control, id);
    return control;
}

} // namespace

CEditClient::CEditClient(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("被検査者情報"));
    const QIcon icon = ui::LoadIcon(106);
    if (!icon.isNull())
        setWindowIcon(icon);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);

    m_picSex = WithId(new QLabel(this), 1158);
    m_picSex->setFixedWidth(150);
    m_picSex->setScaledContents(true);
    // Shown before any data loads so the panel is never empty; LoadRows sets it again from the
    // row.
    ShowSexPicture(kBitmapMale);
    outer->addWidget(m_picSex);

    auto* right = new QVBoxLayout;
    // The picture runs the dialog's full height; the entries keep a margin.
    right->setContentsMargins(0, 14, 16, 12);
    outer->addLayout(right, 1);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Only the field column grows; labels in column 0 and asterisks in column 2 keep their natural
    // width.
    grid->setColumnStretch(1, 1);
    right->addLayout(grid);

    int row = 0;
    // Puts a right-aligned label in column 0, the field in column 1 and an optional mark in column
    // 2, then advances the row count that the remark row below also uses.
    auto addRow = [&](const char* label, QWidget* field, QWidget* after = nullptr) {
        grid->addWidget(Label(label, this), row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, row, 1);
        if (after)
            grid->addWidget(after, row, 2);
        ++row;
    };

    m_cbGroup = WithId(new QComboBox(this), 1059);
    addRow("グループ:", m_cbGroup);

    m_editName = WithId(new QLineEdit(this), 1046);
    addRow("名前:", m_editName, Asterisk(1060, this));

    auto* sexRow = new QWidget(this);
    auto* sexLayout = new QHBoxLayout(sexRow);
    sexLayout->setContentsMargins(0, 0, 0, 0);
    m_radioMale = WithId(new QRadioButton(QStringLiteral("男性"), sexRow), 1047);
    m_radioFemale = WithId(new QRadioButton(QStringLiteral("女性"), sexRow), 1048);
    // The group is exclusive, so once LoadRows checks one button exactly one of the two stays
    // checked.
    auto* sexGroup = new QButtonGroup(this);
    sexGroup->addButton(m_radioMale);
    sexGroup->addButton(m_radioFemale);
    sexLayout->addWidget(m_radioMale);
    sexLayout->addWidget(m_radioFemale);
    sexLayout->addWidget(Asterisk(1061, sexRow));
    sexLayout->addStretch(1);
    addRow("性别:", sexRow);
    // clicked fires on a user click, not on setChecked, so LoadRows swaps the picture itself
    // whenever it sets a radio button.
    connect(m_radioMale, &QRadioButton::clicked, this, &CEditClient::OnBnClickedMale);
    connect(m_radioFemale, &QRadioButton::clicked, this, &CEditClient::OnBnClickedFemale);

    auto* birthRow = new QWidget(this);
    auto* birthLayout = new QHBoxLayout(birthRow);
    birthLayout->setContentsMargins(0, 0, 0, 0);
    m_dateBirth = WithId(new DatePicker(birthRow), 1049);
    m_dateBirth->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_dateBirth->setCalendarPopup(true);
    m_dateBirth->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    m_dateBirth->setFixedWidth(140);
    birthLayout->addWidget(m_dateBirth);
    birthLayout->addWidget(Asterisk(1063, birthRow));
    birthLayout->addStretch(1);
    addRow("生年月日:", birthRow);

    // Height and weight take digits only; their unit stands beside the box.
    auto numberRow = [&](QLineEdit*& edit, int id, const char* unit, int asteriskId) {
        auto* box = new QWidget(this);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        edit = WithId(new QLineEdit(box), id);
        // The pattern also accepts an empty box; OnBnClickedOk refuses a value that reads as 0.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setFixedWidth(90);
        layout->addWidget(edit);
        layout->addWidget(Label(unit, box));
        layout->addWidget(Asterisk(asteriskId, box));
        layout->addStretch(1);
        return box;
    };
    addRow("身長:", numberRow(m_editHeight, 1050, "(CM) ", 1065));
    addRow("体重:", numberRow(m_editWeight, 1051, "(Kg) ", 1067));

    // Entry i here pairs with index i of the column arrays in LoadRows and OnBnClickedOk
    // (Telephone, Mobile, Email, Company, Job, Address); reordering one without the others sends
    // text to the wrong column.
    const char* labels[6] = {"電話番号:", "携帶:", "Email:", "勤務先:", "部門:", "住所:"};
    for (int i = 0; i < 6; ++i) {
        m_editTexts[i] = WithId(new QLineEdit(this), 1052 + i);
        addRow(labels[i], m_editTexts[i]);
    }

    m_editRemark = WithId(new QPlainTextEdit(this), 1058);
    m_editRemark->setTabChangesFocus(true);
    m_editRemark->setFixedHeight(70);
    grid->addWidget(Label("注釈:", this), row, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(m_editRemark, row, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = WithId(new QPushButton(QStringLiteral("保存(&S)"), this), 1);
    auto* close = WithId(new QPushButton(QStringLiteral("閉じる(&E)"), this), 2);
    save->setDefault(true);
    buttons->addWidget(save);
    buttons->addWidget(close);
    right->addStretch(1);
    right->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &CEditClient::OnBnClickedOk);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(600, 520);
}

int CEditClient::exec()
{
    // Load runs on every exec, so the group list and fields are read fresh each time; on failure
    // the dialog is never shown.
    if (!Load())
        return QDialog::Rejected;
    return QDialog::exec();
}

void CEditClient::ShowSexPicture(int bitmapId)
{
    m_picSex->setPixmap(ui::LoadBitmap(bitmapId));
}

void CEditClient::OnBnClickedMale()
{
    ShowSexPicture(kBitmapMale);
}

void CEditClient::OnBnClickedFemale()
{
    ShowSexPicture(kBitmapFemale);
}

void CEditClient::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 220, 192));
}

bool CEditClient::Load()
{
    try {
        return LoadRows();
    } catch (const db::Error& e) {
        // A file without a column the editor reads: the editor does not open.
        base::ShowMessage(e.Description());
        return false;
    }
}

bool CEditClient::LoadRows()
{
    // Cleared first so that a second Load does not list each group twice.
    m_cbGroup->clear();
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return false;
    if (!db.OpenRecordset("SELECT * FROM GroupList ORDER BY GroupID"))
        return false;
    db::Recordset& rs = *db.m_pRecordset;
    // A group id that names no group selects the first group.
    int selected = 0;
    // n is the combo index of the current row; with groups 3, 5 and 9 and m_nGroupID 5, selected
    // becomes 1.
    for (int n = 0; !rs.IsEOF(); rs.MoveNext(), ++n) {
        const int groupId = static_cast<int>(rs.GetCollect("GroupID").ToInt());
        m_cbGroup->addItem(QString::fromStdString(rs.GetCollect("Name").ToString()), groupId);
        if (groupId == m_nGroupID)
            selected = n;
    }
    rs.Close();
    // With no groups the combo shows nothing (index -1), which OnBnClickedOk refuses.
    m_cbGroup->setCurrentIndex(m_cbGroup->count() > 0 ? selected : -1);
    // These defaults hold for a new examinee and for any field the stored row leaves null.
    m_radioMale->setChecked(true);
    ShowSexPicture(kBitmapMale);

    const QDateTime now = Now();
    m_dateBirth->setDate(now.date());
    // Keeps the time of day so that a birthday saved from these defaults carries the current time.
    m_birthTime = now.time();
    if (m_nExamerID == 0)
        return true;

    if (!db.OpenRecordset("SELECT * FROM Examer WHERE ExamerID=?", {Int(m_nExamerID)}))
        return false;
    // No row for the id leaves the defaults in place and the dialog still opens.
    if (rs.IsEOF()) {
        rs.Close();
        return true;
    }
    // A null column leaves its box unchanged.
    auto put = [&](QLineEdit* edit, const char* column) {
        const db::Variant v = rs.GetCollect(column);
        if (!v.IsNull())
            edit->setText(QString::fromStdString(v.ToString()));
    };
    put(m_editName, "Name");
    // Null leaves the examinee male.
    const db::Variant sex = rs.GetCollect("Sex");
    // Any stored value reading as false means female; the save writes 1 for male and 0 for female.
    if (!sex.IsNull() && !sex.ToBool()) {
        m_radioFemale->setChecked(true);
        ShowSexPicture(kBitmapFemale);
    }
    // If the value does not convert or split into parts, the picker keeps today's date and
    // m_birthTime the current time.
    if (const auto birthday = reports::VariantToOleDate(rs.GetCollect("Birthday"))) {
        if (const auto p = reports::OleDateParts(*birthday)) {
            m_dateBirth->setDate(QDate(p->year, p->month, p->day));
            m_birthTime = QTime(p->hour, p->minute, p->second);
        }
    }
    put(m_editHeight, "Height");
    put(m_editWeight, "Weight");
    const char* columns[6] = {"Telephone", "Mobile", "Email", "Company", "Job", "Address"};
    for (int i = 0; i < 6; ++i)
        put(m_editTexts[i], columns[i]);
    const db::Variant remark = rs.GetCollect("Remark");
    if (!remark.IsNull())
        m_editRemark->setPlainText(QString::fromStdString(remark.ToString()));
    rs.Close();
    return true;
}

void CEditClient::OnBnClickedOk()
{
    // Without a group the row would belong to no tree item.
    if (m_cbGroup->currentIndex() < 0) {
        ui::MessageBoxById(kIdsNoGroup);
        m_cbGroup->setFocus();
        return;
    }
    // m_nGroupID takes the chosen group before the remaining checks, so it changes even when a
    // later check stops the save.
    m_nGroupID = m_cbGroup->currentData().toInt();

    const QString name = m_editName->text();
    if (name.isEmpty()) {
        ui::MessageBoxById(61214);
        m_editName->setFocus();
        return;
    }
    const bool male = m_radioMale->isChecked();

    const QDate birth = m_dateBirth->date();
    // Only calendar years are compared: a birth in the current year gives 0 and is refused, while
    // one in the previous year gives 1 and passes even if only days ago.
    if (Now().date().year() - birth.year() < 1) {
        ui::MessageBoxById(61215);
        m_dateBirth->setFocus();
        return;
    }

    // A reading of 0 is refused, since the classifications below need a height.
    const int height = ReadLeadingInt(m_editHeight->text().toStdString());
    if (height == 0) {
        ui::MessageBoxById(61216);
        m_editHeight->setFocus();
        return;
    }
    // Classified from the parsed height and sex; the result goes to the BzHW column.
    const std::string heightCode = ClassifyHeightCode(height, male);

    const int weight = ReadLeadingInt(m_editWeight->text().toStdString());
    if (weight == 0) {
        ui::MessageBoxById(61217);
        m_editWeight->setFocus();
        return;
    }
    // Uses both numbers and sex; the word goes to the Result column.
    const std::string weightWord = ClassifyStandardWeight(height, weight, male);

    // SaveRegisterRow receives the table, key column and m_nExamerID, where 0 means adding; the
    // lambda sets every written column on the row it is given.
    const bool saved = SaveRegisterRow("Examer", "ExamerID", m_nExamerID, [&](db::Recordset& rs) {
        // The picker's date is rejoined with m_birthTime so a stored time of day survives an edit
        // of the date.
        const QTime t = m_birthTime;
        const double birthday =
            db::OleDateFromParts({birth.year(), birth.month(), birth.day(), t.hour(), t.minute(), t.second()});
        rs.PutCollect("GroupID", Int(m_nGroupID));
        rs.PutCollect("Name", Text(name));
        rs.PutCollect("Sex", Int(male ? 1 : 0));
        rs.PutCollect("Birthday", db::Variant::Date(birthday));
        // The box text is stored, not the parsed number.
        rs.PutCollect("Height", Text(m_editHeight->text()));
        rs.PutCollect("Weight", Text(m_editWeight->text()));
        rs.PutCollect("Result", db::Variant::Text(weightWord));
        const char* columns[6] = {"Telephone", "Mobile", "Email", "Company", "Job", "Address"};
        for (int i = 0; i < 6; ++i)
            rs.PutCollect(columns[i], Text(m_editTexts[i]->text()));
        rs.PutCollect("Remark", Text(m_editRemark->toPlainText()));
        rs.PutCollect("BzY", Int(birth.year()));
        rs.PutCollect("BzM", Int(birth.month()));
        rs.PutCollect("BzHW", db::Variant::Text(heightCode));
    });
    // A failed save keeps the dialog open with the entries intact.
    if (!saved)
        return;
    accept();
}
