// Loaded into the real program (LD_PRELOAD) by SecondStartTest. It tells on
// standard output which windows the program shows and whether it opens the
// database; once the main window is up it minimises it, waits until the
// program brings it forward again, and then ends the event loop.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include <dlfcn.h>

namespace {

void Say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QWidget* MainFrame()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("CMainFrame") && top->isVisible())
            return top;
    }
    return nullptr;
}

class ShownWindows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            Say(QStringLiteral("window: ") + QString::fromLatin1(watched->metaObject()->className()));
        return false;
    }
};

void Probe()
{
    // The web engine's helper processes start without the probe.
    qunsetenv("LD_PRELOAD");
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    app->installEventFilter(new ShownWindows(app));
    auto* poll = new QTimer(app);
    QObject::connect(poll, &QTimer::timeout, poll, [] {
        static int step = 0;
        static int waited = 0;
        QWidget* frame = MainFrame();
        if (step == 0 && frame && frame->isActiveWindow()) {
            step = 1;
            frame->showMinimized();
        } else if (step == 1 && frame && frame->isMinimized()) {
            step = 2;
            Say(QStringLiteral("frame: minimised"));
        } else if (step == 2 && frame && !frame->isMinimized() && frame->isActiveWindow()) {
            step = 3;
            Say(QStringLiteral("frame: forward"));
            QCoreApplication::exit(0);
        } else if (step == 2 && ++waited == 1200) { // 60 s
            Say(QStringLiteral("frame: left behind"));
            QCoreApplication::exit(0);
        }
    });
    poll->start(50);
}

} // namespace

// The database is opened through this function: tell, then open.
extern "C" int sqlite3_open_v2(const char* filename, void** db, int flags, const char* vfs)
{
    Say(QStringLiteral("database: opened"));
    using Open = int (*)(const char*, void**, int, const char*);
    static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "sqlite3_open_v2"));
    return next(filename, db, flags, vfs);
}

Q_COREAPP_STARTUP_FUNCTION(Probe)
