/*
 * Implements the shared helpers of the report page tests. PagesFolder sets UTC, the web
 * application, a settings file inside the folder and a fixed clock, and it drains recorded
 * messages on creation and destruction. Measure adds an examinee and a measurement, then runs
 * report generation. AnswerDialogs polls for modal dialogs while the action's own modal loop runs,
 * answering each once. WaitUntil processes events until a condition holds or the time runs out.
 */
#include "tests/reports/PagesSupport.h"

#include "app/reports/ReportRun.h"
#include "app/shell/CMainFrame.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <ctime>

namespace {
constexpr std::time_t kNow = 1749988800; // 2025-06-15 12:00:00 UTC
} // namespace

bool BackGoesToTheListPage(QAbstractButton* back)
{
    // The back buttons switch the frame's pages: a frame of our own shows where they go.
    CMainFrame frame;
    // The list is hidden first, so its visibility after the click shows that the back button
    // switched to it.
    frame.m_wndView.m_childList.hide();
    back->click();
    // isVisibleTo is used because the frame itself is never shown.
    return frame.m_wndView.m_childList.isVisibleTo(&frame);
}

PagesFolder::PagesFolder()
{
    ::setenv("TZ", "UTC", 1);
    // tzset applies the TZ just set, so local times come out in UTC.
    tzset();
    WebApp();
    ::setenv("QUILLANE_SETTINGS", (Path() / "quillane.ini").c_str(), 1);
    base::SetFixedClock(kNow);
    // Drains messages left by earlier tests.
    base::TakeRecordedMessages();
}

PagesFolder::~PagesFolder()
{
    base::SetFixedClock(0);
    // Drains messages this test left unread.
    base::TakeRecordedMessages();
    ::unsetenv("QUILLANE_SETTINGS");
}

int PagesFolder::Measure(const Examinee& examinee, double date)
{
    const int examer = AddExaminee(examinee);
    const int meas = AddMeasurement(examer, date);
    ReportRun run;
    run.m_nMeasID = meas;
    // Prepare returns 1 on success; this is only an expectation, so the id is still returned on
    // failure.
    EXPECT_EQ(run.Prepare(), 1);
    run.Run([] {}, true);
    return meas;
}

std::vector<std::string> PagesFolder::Messages()
{
    std::vector<std::string> texts;
    // Taking the messages empties the record, so each call returns only what was shown since the
    // previous call.
    for (const auto& m : base::TakeRecordedMessages())
        texts.push_back(m.text);
    return texts;
}

QStringList AnswerDialogs(const std::function<void()>& action, const std::vector<DialogAnswer>& answers)
{
    QStringList seen;
    std::size_t next = 0;
    QElapsedTimer clock;
    clock.start();
    // action() runs a modal exec whose nested event loop keeps firing this timer every 20 ms.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        // A dialog that an answer left open (say, one that asks again) ends the test's wait.
        if (dialog && clock.elapsed() > 60000 && !dialog->inherits("CWaitBox")) {
            ADD_FAILURE() << "dialog left open: " << dialog->metaObject()->className();
            dialog->reject();
            return;
        }
        // Wait boxes close themselves; only dialogs that ask the user are answered.
        if (!dialog || dialog->property("answered").toBool() || dialog->inherits("CWaitBox") || !dialog->isVisible())
            return;
        dialog->setProperty("answered", true);
        seen << QString::fromLatin1(dialog->metaObject()->className());
        // Answers are used in order; dialogs beyond them get none and are rejected below.
        if (next < answers.size())
            answers[next++](dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start(20);
    action();
    poll.stop();
    return seen;
}

DialogAnswer ChooseFile(const QString& path, QString* title, QString* proposed)
{
    // Captures by value, because the answer runs after this call has returned.
    return [=](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return;
        if (title)
            *title = dialog->windowTitle();
        if (proposed) {
            if (auto* edit = dialog->findChild<QLineEdit*>())
                *proposed = edit->text();
        }
        // Typed as a user would: the folder, then the name in the name field.
        const QFileInfo file(path);
        dialog->setDirectory(file.absolutePath());
        if (auto* edit = dialog->findChild<QLineEdit*>())
            edit->setText(file.fileName());
        QMetaObject::invokeMethod(dialog, "accept"); // protected in QFileDialog, a slot of QDialog
    };
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Waits at most 20 ms for events per pass before checking again.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QString PageAddress(const std::string& relative)
{
    // Resolves the path against the current folder and turns it into a file URL.
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(relative))).toString();
}
