/*
 * Builds the hint dialog shown before a scan: a framed picture beside the instructions. スキャン is
 * bound to accept and キャンセル to reject, so the caller's exec() result tells whether to start the
 * scan.
 */
#include "app/measure/CTestTip.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Resources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPicture = 115;
} // namespace

CTestTip::CTestTip(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("情報"));
    setFont(ui::DialogFont());

    auto* picture = new QLabel(this);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setPixmap(ui::LoadBitmap(kPicture));
    picture->setAlignment(Qt::AlignCenter);

    auto* text = new QLabel(QStringLiteral("ハンドスキャナに手のひらが付くようにをかざして下さい。\nLED 青：正常 赤：異常"), this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // Keeps the wrapped instructions at least 360 pixels wide when the layout sizes the dialog.
    text->setMinimumWidth(360);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* scan = new QPushButton(QStringLiteral("スキャン"), this);
    ui::SetControlId(scan, 1);
    scan->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ui::SetControlId(cancel, 2);
    connect(scan, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(scan);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The size is fixed only after every widget is in the layout, so the hint covers all of them
    // and the dialog cannot be resized.
    setFixedSize(sizeHint());
}
