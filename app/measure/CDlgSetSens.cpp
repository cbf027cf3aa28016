/*
 * Shows the detector sensitivity, the MachineLM column of the SetValue table, on a vertical slider
 * and stores it back. The constructor builds the widgets, wires 保存 to OnBnClickedOk and 閉じる to
 * reject, and then calls OnInitDialog, which sets the slider's range and loads the stored value.
 * Each method opens its own connection to Data.dll, so the dialog holds no connection between
 * calls. Every CHidDevice built after a save reads the new value.
 */
#include "app/measure/CDlgSetSens.h"

#include "app/shell/CAdoDatabase.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {
constexpr int kIdsSaved = 61251;   // "セーブに成功！"
constexpr int kIdsExplain = 61252; // what the sensitivity adjusts
constexpr int kIdsHint = 61263;    // "ヒント"
constexpr int kDialogIcon = 106;
// With the range 10 to 30 this puts a tick at every even value, 11 marks in all.
constexpr int kTickEvery = 2;
} // namespace

CDlgSetSens::CDlgSetSens(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("感度の調整"));
    setFont(ui::DialogFont());

    auto* group = new QGroupBox(QStringLiteral("感度の調整"), this);

    // As the detector's settings have always looked: the lowest value at the
    // top beside 高, the highest at the bottom beside 低.
    m_slider = new QSlider(Qt::Vertical, group);
    ui::SetControlId(m_slider, 1113);
    // Inverting both the appearance and the controls keeps the keys and the wheel moving the
    // handle the way it is drawn.
    m_slider->setInvertedAppearance(true);
    m_slider->setInvertedControls(true);
    m_slider->setTickPosition(QSlider::TicksRight);
    // (30 − 10) / 5 gives a page step of 4, so five page steps cross the whole range.
    m_slider->setPageStep((kMax - kMin) / 5);

    auto* high = new QLabel(QStringLiteral("高"), group);
    auto* middle = new QLabel(QStringLiteral("中"), group);
    auto* low = new QLabel(QStringLiteral("低"), group);
    auto* scale = new QVBoxLayout;
    scale->addWidget(high, 0, Qt::AlignTop);
    scale->addStretch(1);
    scale->addWidget(middle, 0, Qt::AlignVCenter);
    scale->addStretch(1);
    scale->addWidget(low, 0, Qt::AlignBottom);

    auto* caption = new QLabel(QStringLiteral("説明:"), group);
    m_stExplain = new QLabel(group);
    ui::SetControlId(m_stExplain, 1114);
    m_stExplain->setWordWrap(true);
    // Plain text, so the loaded resource string is never read as rich text.
    m_stExplain->setTextFormat(Qt::PlainText);
    m_stExplain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* explanation = new QVBoxLayout;
    explanation->addWidget(caption);
    explanation->addWidget(m_stExplain, 1);

    auto* inside = new QHBoxLayout(group);
    inside->addWidget(m_slider);
    inside->addLayout(scale);
    inside->addSpacing(16);
    inside->addLayout(explanation, 1);

    auto* save = new QPushButton(QStringLiteral("保存"), this);
    ui::SetControlId(save, 1);
    save->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    ui::SetControlId(close, 2);
    connect(save, &QPushButton::clicked, this, &CDlgSetSens::OnBnClickedOk);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    resize(430, 286);

    // Called last, because it fills m_slider and m_stExplain, which must exist by then.
    OnInitDialog();
}

void CDlgSetSens::OnInitDialog()
{
    const QIcon icon = ui::LoadIcon(kDialogIcon);
    if (!icon.isNull())
        setWindowIcon(icon);
    m_stExplain->setText(ui::LoadText(kIdsExplain));
    // The range comes before any setValue, so both the default and the stored value are taken
    // against 10..30.
    m_slider->setRange(kMin, kMax);
    m_slider->setTickInterval(kTickEvery);
    m_slider->setValue(kDefault);

    // The slider keeps a stored value outside its range at the nearer end.
    CAdoDatabase db;
    // Only the first SetValue row is read. Without a connection or a row, the slider keeps
    // kDefault.
    if (db.Open("Data.dll") && db.OpenRecordset("select MachineLM from SetValue") && !db.m_pRecordset->IsEOF()) {
        const auto stored = db.m_pRecordset->GetCollect("MachineLM").ToInt();
        // The clamp is done in 64 bits before narrowing: a stored 45 shows as 30 and a stored 3 as
        // 10.
        m_slider->setValue(static_cast<int>(std::clamp<std::int64_t>(stored, kMin, kMax)));
    }
}

void CDlgSetSens::OnBnClickedOk()
{
    const int value = m_slider->value();
    CAdoDatabase db;
    // The update has no where clause, so every SetValue row gets the value. When it fails nothing
    // is shown and the dialog stays as it was.
    if (db.Open("Data.dll") && db.Execute("update SetValue set MachineLM=?", {db::Variant::Integer(value)}))
        ui::MessageBoxById(kIdsSaved, kIdsHint, base::MbIconInformation);
}
