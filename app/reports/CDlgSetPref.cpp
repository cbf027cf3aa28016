/*
 * Shows and saves four report preferences, each a boolean column of SetValue shown as a pair of
 * radio buttons. The constructor builds the rows from one table and calls Load. If Load fails, the
 * dialog is marked so that exec returns Rejected without showing it. Saving writes all four flags
 * in one update statement.
 */
#include "app/reports/CDlgSetPref.h"

#include "app/reports/DialogUnits.h"
#include "app/reports/SettingsDialogs.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <utility>
#include <vector>

namespace {

QRadioButton* MakeRadio(QDialog* dialog, int id, const char* caption, const QRect& rect)
{
    auto* button = new QRadioButton(QString::fromUtf8(caption), dialog);
    ui::SetControlId(button, id);
    button->setGeometry(rect);
    return button;
}

} // namespace

CDlgSetPref::CDlgSetPref(QWidget* parent) : QDialog(parent)
{
    OnInitDialog();
}

void CDlgSetPref::OnInitDialog()
{
    settingsdialog::SetUp(*this, QStringLiteral("設定"), 231, 154);

    (new QGroupBox(QStringLiteral("設定"), this))->setGeometry(dlu::Rect(13, 8, 203, 114));

    // One row per flag: the question, a frame, and its yes/no pair as a group of its own.
    const struct {
        // Each row's layout in dialog units: the three y values place the question, its frame and
        // its buttons; the two ids go to the buttons.
        const char* question;
        int questionY;
        int frameY;
        int buttonY;
        int yesId;
        const char* yes;
        int noId;
        const char* no;
    } rows[] = {
        {"レポート列を表示するか\nどうか:", 26, 20, 28, 1019, "はい", 1020, "いいえ"},
        {"レポート参照を表示する\nかどうか:", 50, 44, 52, 1111, "はい", 1112, "いいえ"},
        {"レポートパラメータの説\n明を表示するかどうか:", 73, 68, 77, 1021, "はい", 1022, "いいえ"},
        {"異常な結果表示モードを\n報告する:", 97, 93, 100, 1024, "画像", 1026, "単語"},
    };
    // Filled in the order of rows, so index 0 is IfProg through 3 for IfCanChu, matching the
    // member assignments below.
    QRadioButton* yes[4] = {};
    QRadioButton* no[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto& r = rows[i];
        auto* question = new QLabel(QString::fromUtf8(r.question), this);
        question->setGeometry(dlu::Rect(22, r.questionY, 90, 18));
        question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        (new QGroupBox(this))->setGeometry(dlu::Rect(117, r.frameY, 83, 23));
        yes[i] = MakeRadio(this, r.yesId, r.yes, dlu::Rect(127, r.buttonY, 30, 10));
        no[i] = MakeRadio(this, r.noId, r.no, dlu::Rect(161, r.buttonY, 35, 10));
        // Each pair gets its own group so a choice in one row leaves the other rows as they are;
        // otherwise radio buttons sharing the dialog as parent would be exclusive across all
        // eight.
        auto* pair = new QButtonGroup(this);
        pair->addButton(yes[i]);
        pair->addButton(no[i]);
    }
    m_btnProgYes = yes[0];
    m_btnProgNo = no[0];
    m_btnStandardYes = yes[1];
    m_btnStandardNo = no[1];
    m_btnExplainYes = yes[2];
    m_btnExplainNo = no[2];
    m_btnImage = yes[3];
    m_btnWord = no[3];

    auto* save = new QPushButton(QStringLiteral("保存"), this);
    ui::SetControlId(save, 1);
    save->setGeometry(dlu::Rect(52, 131, 50, 14));
    save->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    ui::SetControlId(close, 2);
    close->setGeometry(dlu::Rect(126, 131, 50, 14));
    connect(save, &QPushButton::clicked, this, &CDlgSetPref::OnBnClickedOk);
    connect(close, &QPushButton::clicked, this, &CDlgSetPref::reject);

    // Load runs in the constructor, so its outcome is known before exec is called.
    if (Load() == 0)
        m_bCancelled = true;
}

int CDlgSetPref::exec()
{
    if (m_bCancelled) {
        // setResult keeps result() in step with the returned value, as if the dialog had been
        // shown and closed.
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

int CDlgSetPref::Load()
{
    CAdoDatabase db;
    if (!db.Open("Data.dll") || !db.OpenRecordset("select * from SetValue"))
        return 0;
    db::Recordset& rs = *db.m_pRecordset;
    // No row is not a failure: the buttons stay unchecked and the dialog still opens.
    if (rs.IsEOF()) {
        rs.Close();
        return 1;
    }
    // Column names in the order of the rows, each with its first and second button.
    const std::pair<const char*, std::pair<QRadioButton*, QRadioButton*>> flags[] = {
        {"IfProg", {m_btnProgYes, m_btnProgNo}},
        {"ReportStandard", {m_btnStandardYes, m_btnStandardNo}},
        {"ReportShuoMing", {m_btnExplainYes, m_btnExplainNo}},
        {"IfCanChu", {m_btnImage, m_btnWord}},
    };
    try {
        // A true column checks the first button (yes, or image), false the second.
        for (const auto& [column, pair] : flags)
            (rs.GetCollect(column).ToBool() ? pair.first : pair.second)->setChecked(true);
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
        // Pairs read before the failing column stay checked; the 0 makes the constructor cancel
        // the dialog.
        return 0;
    }
    rs.Close();
    return 1;
}

void CDlgSetPref::OnBnClickedOk()
{
    // A pair with neither button chosen counts as "no".
    const std::vector<db::Variant> values = {
        db::Variant::Bool(m_btnProgYes->isChecked()),
        db::Variant::Bool(m_btnStandardYes->isChecked()),
        db::Variant::Bool(m_btnExplainYes->isChecked()),
        db::Variant::Bool(m_btnImage->isChecked()),
    };
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return;
    // No where clause: every SetValue row gets the four values, bound in the order of the
    // placeholders.
    if (!db.Execute("update SetValue set IfProg=?,ReportStandard=?,ReportShuoMing=?,IfCanChu=?", values))
        return;
    // A failed open or update leaves the dialog open.
    accept();
}
