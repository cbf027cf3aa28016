// Loaded into the real program (LD_PRELOAD) by GuardedStartTest. Once the main
// window is up, a handler throws; the probe answers the message box the
// program shows for it, tells on standard output what it saw, and ends the
// event loop as a closed frame would.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

QWidget* MainFrame()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("CMainFrame") && top->isVisible())
            return top;
    }
    return nullptr;
}

void Say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void Probe()
{
    // The web engine's helper processes start without the probe.
    qunsetenv("LD_PRELOAD");
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The poll never throws itself: a timer whose handler is still on the
    // stack would not fire again inside the box's own event loop.
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [] {
        static int step = 0;
        static int waited = 0;
        if (step == 0 && MainFrame()) {
            step = 1;
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [] { throw std::runtime_error("thrown by a handler"); });
        } else if (step == 1) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Say(QStringLiteral("box: ") + box->text());
                step = 2;
                box->buttons().constFirst()->click();
            } else if (++waited == 200) { // 10 s: nothing was shown
                Say(QStringLiteral("box: none"));
                step = 2;
            }
        } else if (step == 2 && !QApplication::activeModalWidget()) {
            step = 3;
            Say(MainFrame() ? QStringLiteral("frame: shown") : QStringLiteral("frame: gone"));
            QCoreApplication::exit(0);
        }
    });
    poll->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Probe)
