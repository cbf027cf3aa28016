#include "app/reports/CFullPage.h"
#include "app/shell/CMainFrame.h"
#include "platform/base/Messages.h"
#include "tests/platform/WebDesktop.h"
#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QWebEngineView>

#include <functional>

// Windows as a window system and its window manager make them: these tests run
// on a private X display, not off screen.

namespace {

// Runs the event loop until `done` holds or `ms` pass; whether it holds.
bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// Counts the native windows made for one widget: each (re)creation changes its id.
class WindowCreations : public QObject {
public:
    explicit WindowCreations(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

#define START_DESKTOP()                                                                                                \
    do {                                                                                                               \
        std::string why;                                                                                               \
        if (!PrivateDesktop::Start(why))                                                                               \
            GTEST_SKIP() << "no private X display: " << why;                                                          \
    } while (false)

// Remaking the main window's native window blanks the whole screen for a
// moment: the first web page the report page shows must not do it.
TEST(WebDesktop, TheMainWindowKeepsItsNativeWindowWhenTheFirstReportAppears)
{
    START_DESKTOP();
    WebFolder folder;
    const QString file = folder.writePage(QStringLiteral("Result01.htm"), QStringLiteral("<p>心臓・脳血管</p>"));
    CMainFrame frame;
    WindowCreations creations(&frame);
    frame.show();
    const WId id = frame.winId();
    EXPECT_EQ(creations.count, 1);

    CChildReport& report = frame.m_wndView.m_childReport;
    frame.m_wndView.m_childList.hide();
    report.show();
    report.m_browser.NavigateFile(file);
    ASSERT_TRUE(report.m_browser.Browser().waitForLoad());
    // The view's drawing surface is in place once the page is there.
    auto* view = report.m_browser.findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(WaitFor([view] { return !view->findChildren<QWidget*>().isEmpty(); }));

    EXPECT_EQ(creations.count, 1);
    EXPECT_EQ(frame.winId(), id);
    base::TakeRecordedMessages();
}

// The full-page view covers the screen's free area with its frame, not
// beyond: its bottom, with the page's scroll-down arrow, stays on the screen.
TEST(WebDesktop, TheFullPageViewIsMaximisedWithinTheScreen)
{
    START_DESKTOP();
    if (!PrivateDesktop::HasWindowManager())
        GTEST_SKIP() << "no window manager to frame the view (openbox is not installed)";
    WebApp();
    CFullPage page;
    WindowCreations creations(&page);
    page.open();
    const QRect area = page.screen()->availableGeometry();
    // The window manager frames the view, then maximises it.
    EXPECT_TRUE(WaitFor([&] { return page.frameGeometry() != page.geometry() && page.frameGeometry() == area; }))
        << "frame " << page.frameGeometry().x() << "," << page.frameGeometry().y() << " "
        << page.frameGeometry().width() << "x" << page.frameGeometry().height() << " in "
        << area.width() << "x" << area.height();
    EXPECT_TRUE(page.isMaximized());
    EXPECT_EQ(creations.count, 1);
    EXPECT_EQ(page.m_browser.geometry(), QRect(0, 36, page.width(), page.height() - 36));
    page.reject();
}

} // namespace
