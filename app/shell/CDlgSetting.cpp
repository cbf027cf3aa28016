#include "app/shell/CDlgSetting.h"

#include "app/measure/CDlgSetSens.h"
#include "app/reports/CDlgSetPref.h"
#include "app/reports/CDlgSetRept.h"
#include "app/reports/DialogUnits.h"
#include "app/reports/SettingsDialogs.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QPushButton>
#include <QWindow>

namespace {

// Runs a settings dialog owned by the hub (it has no parent of its own), so
// that window managers keep it above the hub rather than beside it.
void RunOwnedBy(QDialog& owner, QDialog& dlg)
{
    dlg.winId();
    if (QWindow* window = dlg.windowHandle())
        window->setTransientParent(owner.windowHandle());
    dlg.exec();
}

QPushButton* MakeButton(QDialog* dialog, int id, const char* caption, const QRect& rect)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), dialog);
    ui::SetControlId(button, id);
    button->setGeometry(rect);
    return button;
}

} // namespace

CDlgSetting::CDlgSetting(QWidget* parent) : QDialog(parent)
{
    OnInitDialog();
}

void CDlgSetting::OnInitDialog()
{
    settingsdialog::SetUp(*this, QStringLiteral("設定"), 168, 118);

    (new QGroupBox(this))->setGeometry(dlu::Rect(9, 5, 150, 82));
    QPushButton* report = MakeButton(this, 1106, "レポート設定の表示", dlu::Rect(24, 17, 120, 16));
    QPushButton* personalize = MakeButton(this, 1107, "パーソナライゼーション", dlu::Rect(24, 39, 120, 16));
    QPushButton* sensitivity = MakeButton(this, 1108, "感度の調整", dlu::Rect(24, 61, 120, 16));
    QPushButton* close = MakeButton(this, 2, "閉じる", dlu::Rect(59, 95, 50, 14));

    connect(report, &QPushButton::clicked, this, &CDlgSetting::OnBnClickedReportSetting);
    connect(personalize, &QPushButton::clicked, this, &CDlgSetting::OnBnClickedPersonalize);
    connect(sensitivity, &QPushButton::clicked, this, &CDlgSetting::OnBnClickedSensitivity);
    connect(close, &QPushButton::clicked, this, &CDlgSetting::reject);
}

// Each settings dialog runs modally over the hub and is gone when its handler
// returns; the hub stays open for the next one.
void CDlgSetting::OnBnClickedReportSetting()
{
    CDlgSetRept dlg;
    RunOwnedBy(*this, dlg);
}

void CDlgSetting::OnBnClickedPersonalize()
{
    CDlgSetPref dlg;
    RunOwnedBy(*this, dlg);
}

void CDlgSetting::OnBnClickedSensitivity()
{
    CDlgSetSens dlg;
    RunOwnedBy(*this, dlg);
}
