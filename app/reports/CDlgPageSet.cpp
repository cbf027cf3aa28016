/*
 * Edits the printed page header and footer, each a text with a left, centre or right position,
 * shown as a radio group and a line edit. The constructor builds the controls and fills them from
 * the PageHead and PageFoot columns of SetValue, decoding the stored form with DecodePageText.
 * Saving reads the controls back through Header and Footer, encodes them with EncodePageText, and
 * writes them first into SetValue and then into the two printing settings. The dialog is accepted
 * only when the settings write succeeds.
 */
#include "app/reports/CDlgPageSet.h"

#include "app/reports/DialogUnits.h"
#include "app/reports/SettingsDialogs.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/base/Settings.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/web/PageSetup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Two characters long; DecodePageText relies on that when it cuts 2 characters from the front, or
// 4 in all for a centred text.
const QString kAlignCode = QStringLiteral("&b");

QRadioButton* MakeRadio(QDialog* dialog, QButtonGroup* group, int id, const char* caption, const QRect& rect)
{
    auto* button = new QRadioButton(QString::fromUtf8(caption), dialog);
    ui::SetControlId(button, id);
    button->setGeometry(rect);
    group->addButton(button);
    return button;
}

QLineEdit* MakeEdit(QDialog* dialog, int id, const QRect& rect)
{
    auto* edit = new QLineEdit(dialog);
    ui::SetControlId(edit, id);
    edit->setGeometry(rect);
    return edit;
}

PageText ReadControls(const QRadioButton* center, const QRadioButton* right, const QLineEdit* edit)
{
    PageText page;
    // Centre and right are checked in turn; anything else reads as left, including a group with no
    // button checked.
    page.align = center->isChecked() ? PageAlign::Center : right->isChecked() ? PageAlign::Right : PageAlign::Left;
    page.text = edit->text();
    return page;
}

void ShowPage(const PageText& page, QRadioButton* left, QRadioButton* center, QRadioButton* right, QLineEdit* edit)
{
    (page.align == PageAlign::Center ? center : page.align == PageAlign::Right ? right : left)->setChecked(true);
    edit->setText(page.text);
}

} // namespace

QString EncodePageText(const PageText& page)
{
    switch (page.align) {
    case PageAlign::Center:
        // Centred "Title" is stored as "&bTitle&b", right-aligned "Page" as "&bPage".
        return kAlignCode + page.text + kAlignCode;
    case PageAlign::Right:
        return kAlignCode + page.text;
    case PageAlign::Left:
        break;
    }
    return page.text;
}

PageText DecodePageText(const QString& stored)
{
    PageText page;
    // Both ends are tested first, since a centred text also starts with the code.
    if (stored.startsWith(kAlignCode) && stored.endsWith(kAlignCode)) {
        page.align = PageAlign::Center;
        // "&bTitle&b" has 9 characters, so mid(2, 5) gives "Title"; "&b" alone or "&b&b" has 4 or
        // fewer and gives a centred empty text.
        page.text = stored.size() > 4 ? stored.mid(2, stored.size() - 4) : QString();
    } else if (stored.startsWith(kAlignCode)) {
        page.align = PageAlign::Right;
        page.text = stored.mid(2);
    } else {
        page.text = stored;
    }
    return page;
}

CDlgPageSet::CDlgPageSet(QWidget* parent) : QDialog(parent)
{
    OnInitDialog();
}

void CDlgPageSet::OnInitDialog()
{
    settingsdialog::SetUp(*this, QStringLiteral("ページヘッダー並びにフッターの設定"), 247, 150);

    (new QGroupBox(QStringLiteral("ページヘッダー並びにフッターの設定"), this))->setGeometry(dlu::Rect(11, 10, 223, 110));
    (new QGroupBox(this))->setGeometry(dlu::Rect(25, 20, 196, 43));
    (new QGroupBox(this))->setGeometry(dlu::Rect(25, 69, 196, 43));

    (new QLabel(QStringLiteral("ページヘッダー:"), this))->setGeometry(dlu::Rect(36, 30, 62, 8));
    auto* head = new QButtonGroup(this);
    m_btnHeadLeft = MakeRadio(this, head, 1096, "左側", dlu::Rect(105, 30, 30, 10));
    m_btnHeadCenter = MakeRadio(this, head, 1097, "中央", dlu::Rect(140, 30, 30, 10));
    m_btnHeadRight = MakeRadio(this, head, 1098, "右側", dlu::Rect(175, 30, 30, 10));
    m_editHead = MakeEdit(this, 1099, dlu::Rect(36, 42, 170, 14));

    (new QLabel(QStringLiteral("ページフッター:"), this))->setGeometry(dlu::Rect(36, 78, 62, 8));
    auto* foot = new QButtonGroup(this);
    m_btnFootLeft = MakeRadio(this, foot, 1100, "左側", dlu::Rect(105, 78, 30, 10));
    m_btnFootCenter = MakeRadio(this, foot, 1101, "中央", dlu::Rect(140, 78, 30, 10));
    m_btnFootRight = MakeRadio(this, foot, 1102, "右側", dlu::Rect(175, 78, 30, 10));
    m_editFoot = MakeEdit(this, 1103, dlu::Rect(36, 91, 170, 14));

    auto* save = new QPushButton(QStringLiteral("保存"), this);
    ui::SetControlId(save, 1);
    save->setGeometry(dlu::Rect(59, 127, 50, 14));
    save->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    ui::SetControlId(close, 2);
    close->setGeometry(dlu::Rect(137, 127, 50, 14));
    connect(save, &QPushButton::clicked, this, &CDlgPageSet::OnBnClickedOk);
    connect(close, &QPushButton::clicked, this, &CDlgPageSet::reject);

    // The texts come from the settings row; when it cannot be read nothing is chosen.
    CAdoDatabase db;
    // With no database or recordset the edits stay empty and no radio is checked, which Header and
    // Footer read as left.
    if (!db.Open("Data.dll") || !db.OpenRecordset("select PageHead,PageFoot from SetValue"))
        return;
    QString header;
    QString footer;
    db::Recordset& rs = *db.m_pRecordset;
    try {
        // With no row both texts stay empty and decode as left-aligned.
        if (!rs.IsEOF()) {
            header = QString::fromStdString(rs.GetCollect("PageHead").ToString());
            footer = QString::fromStdString(rs.GetCollect("PageFoot").ToString());
        }
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
        // The controls keep their empty defaults.
        return;
    }
    rs.Close();
    ShowPage(DecodePageText(header), m_btnHeadLeft, m_btnHeadCenter, m_btnHeadRight, m_editHead);
    ShowPage(DecodePageText(footer), m_btnFootLeft, m_btnFootCenter, m_btnFootRight, m_editFoot);
}

PageText CDlgPageSet::Header() const
{
    return ReadControls(m_btnHeadCenter, m_btnHeadRight, m_editHead);
}

PageText CDlgPageSet::Footer() const
{
    return ReadControls(m_btnFootCenter, m_btnFootRight, m_editFoot);
}

void CDlgPageSet::OnBnClickedOk()
{
    // Encoded before the database is opened, so the same strings go to SetValue and to the
    // settings.
    const std::string header = EncodePageText(Header()).toStdString();
    const std::string footer = EncodePageText(Footer()).toStdString();

    CAdoDatabase db;
    // A failed open leaves the dialog up and the settings untouched.
    if (!db.Open("Data.dll") || !db.OpenRecordset("select * from SetValue"))
        return;
    try {
        // The recordset's current row takes both texts, and Update stores them.
        db.m_pRecordset->PutCollect("PageHead", db::Variant::Text(header));
        db.m_pRecordset->PutCollect("PageFoot", db::Variant::Text(footer));
        db.m_pRecordset->Update();
    } catch (const db::Error& e) {
        // Shown, and printing still gets the texts: nothing typed is lost.
        base::ShowMessage(e.Description());
    }
    // Reached after a failed Update too, so the recordset is closed either way.
    if (db.m_pRecordset->IsOpen())
        db.m_pRecordset->Close();

    // Printing takes its header and footer from the settings file.
    if (!base::WriteSetting(web::kHeaderSetting, header) || !base::WriteSetting(web::kFooterSetting, footer)) {
        base::ShowMessage("Open Registry Failed");
        return;
    }
    // Only here does the dialog close; a failed settings write keeps it open with the message.
    accept();
}
