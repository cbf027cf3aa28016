#pragma once
#include "platform/ui/Translations.h"
#include "platform/web/Browser.h"
#include "tests/shell/QtApp.h"

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>

#include <cstdlib>

// The application for web tests: the engine runs without its sandbox (the
// tests may run as root) and without a GPU, in Japanese as in the program.
inline QApplication& WebApp()
{
    static const bool prepared = [] {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return true;
    }();
    (void)prepared;
    QApplication& app = TestApp();
    ui::InstallJapanese();
    return app;
}

// A fresh folder with a settings file of its own.
class WebFolder {
public:
    WebFolder()
    {
        WebApp();
        ::setenv("QUILLANE_SETTINGS", qPrintable(path(QStringLiteral("settings.ini"))), 1);
    }
    ~WebFolder() { ::unsetenv("QUILLANE_SETTINGS"); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A page as the report engine writes it: UTF-16LE with a byte-order mark.
    QString writePage(const QString& name, const QString& html) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write("\xFF\xFE", 2);
        file.write(reinterpret_cast<const char*>(html.utf16()), html.size() * 2);
        return file.fileName();
    }

    // A plain red picture.
    QString writeImage(const QString& name, int w = 200, int h = 100) const
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path(name));
        return path(name);
    }

private:
    QTemporaryDir m_dir;
};

// The text of the page shown.
inline QString PlainText(web::Browser& browser)
{
    QEventLoop loop;
    QString text;
    bool done = false;
    browser.page()->toPlainText([&](const QString& t) {
        text = t;
        done = true;
        loop.quit();
    });
    if (!done) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return text;
}

// Standard output of a poppler tool; empty when it fails.
inline QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file decoded by its byte-order mark (UTF-16LE) or as UTF-8.
inline QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return QString::fromUtf8(bytes);
}
