#pragma once
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

// Header only: Corvelle's message-box program uses it too, without the
// program's widgets library.
namespace ui {

// What a title bar takes beside its caption: the window's icon, three
// buttons and the margins between them.
inline constexpr int kTitleBarDecoration = 160;

// Makes a box at least as wide as its title bar needs to show the whole
// caption beside the window's icon and buttons (a long caption over a short
// text). Call it once the caption is set.
inline void KeepCaptionWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int width = metrics.horizontalAdvance(box.windowTitle()) + kTitleBarDecoration;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace ui
