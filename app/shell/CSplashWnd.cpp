/*
 * Shows the splash image in its own frameless window for a set time while the event loop keeps
 * running. ShowFor sizes the window to the image, centres it, paints it and then waits in a local
 * event loop that a single-shot timer ends.
 */
#include "app/shell/CSplashWnd.h"

#include "platform/ui/Resources.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

CSplashWnd::CSplashWnd()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_image(ui::LoadPng(108))
{
    setCursor(Qt::UpArrowCursor);
    // paintEvent covers every pixel with the image, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSplashWnd::ShowFor(int milliseconds)
{
    if (m_image.isNull())
        return;
    resize(m_image.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        // For example, a work area of (0,0,1920,1040) and a 600x400 image put the window at
        // (660,320).
        move(work.x() + (work.width() - width()) / 2, work.y() + (work.height() - height()) / 2);
    }
    show();
    // Paints at once instead of waiting for the first turn of the loop.
    repaint();
    // The window system needs its events to show the window; the user's input waits.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // Returns only when the timer quits the loop; paint and window events are still handled
    // meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    hide();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
}
