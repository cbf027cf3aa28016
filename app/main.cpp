#include "app/shell/CQuillaneApp.h"
#include "app/shell/GuardedApplication.h"
#include "platform/base/Locale.h"

#include <QApplication>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The web pages' engine refuses to run as root inside its sandbox.
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    base::EnsureUtf8Locale();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GuardedApplication application(argc, argv);

    CQuillaneApp app;
    if (!app.InitInstance())
        return app.ExitInstance(0);
    return app.ExitInstance(app.Run());
}
