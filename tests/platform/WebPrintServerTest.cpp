#include "platform/base/Messages.h"
#include "platform/web/PageSetup.h"
#include "platform/web/PrintJob.h"
#include "tests/platform/WebPrintServer.h"
#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include <functional>

// Printing through a print server of the test's own with a PDF printer's queue.

namespace {

#define START_PRINT_SERVER(server)                                                                                     \
    PrintServer server;                                                                                                \
    if (!server.ok())                                                                                                  \
        GTEST_SKIP() << "no print server of our own: " << server.why();

// Runs `look` on the first dialog of type T that opens modally from now on.
template <typename T>
class WhenOpened {
public:
    explicit WhenOpened(std::function<void(T*)> look)
        : m_look(std::move(look))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                m_poll.stop();
                m_look(dialog);
            }
        });
        m_poll.start(20);
    }

private:
    std::function<void(T*)> m_look;
    QTimer m_poll;
};

// The paper a page-setup list shows; an invalid size when it shows none.
QPageSize PaperShown(const QWidget* dialog)
{
    const auto* list = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    return list ? qvariant_cast<QPageSize>(list->currentData()) : QPageSize();
}

TEST(WebPrintServer, ThePaperChosenIsShownAgainPrintedOnAndKept)
{
    WebApp();
    START_PRINT_SERVER(server);
    const struct {
        const char* name;
        QPageSize::PageSizeId paper;
        QStringList media; // the printer's names for that paper
    } cases[] = {
        {"B5 (ISO)", QPageSize::B5, {QStringLiteral("ISOB5")}},
        {"B5 (JIS)", QPageSize::JisB5, {QStringLiteral("JISB5")}},
        {"A5", QPageSize::A5, {QStringLiteral("A5")}},
        {"Letter", QPageSize::Letter, {QStringLiteral("Letter"), QStringLiteral("AnsiA")}},
    };
    for (const auto& c : cases) {
        WebFolder folder;
        const QString file = folder.writePage(QStringLiteral("Result01.htm"), QStringLiteral("<p>レポート</p>"));
        ASSERT_TRUE(web::SetCurrentPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                                          QMarginsF(12, 15, 12, 15), QPageLayout::Millimeter)));

        // Chosen from the printer's papers in page setup.
        {
            WhenOpened<QPageSetupDialog> choose([&](QPageSetupDialog* dialog) {
                auto* list = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                for (int i = 0; list && i < list->count(); ++i) {
                    if (qvariant_cast<QPageSize>(list->itemData(i)).isEquivalentTo(QPageSize(c.paper)))
                        list->setCurrentIndex(i);
                }
                dialog->accept();
            });
            web::Browser::pageSetup(nullptr);
        }
        EXPECT_EQ(web::CurrentPageLayout().pageSize().id(), c.paper) << c.name;

        // Page setup opens on it again, and OK keeps it.
        QPageSize shown;
        {
            WhenOpened<QPageSetupDialog> accept([&](QPageSetupDialog* dialog) {
                shown = PaperShown(dialog);
                dialog->accept();
            });
            web::Browser::pageSetup(nullptr);
        }
        EXPECT_TRUE(shown.isEquivalentTo(QPageSize(c.paper))) << c.name << ": shown " << qPrintable(shown.name());
        EXPECT_EQ(web::CurrentPageLayout().pageSize().id(), c.paper) << c.name;

        // The job asks for it, and printing keeps it too.
        web::Browser browser;
        browser.navigateFile(file);
        ASSERT_TRUE(browser.waitForLoad());
        {
            WhenOpened<QPrintDialog> accept([](QPrintDialog* dialog) { dialog->accept(); });
            browser.print(nullptr);
        }
        EXPECT_TRUE(base::TakeRecordedMessages().empty()) << c.name;
        const std::vector<PrintServer::Job> jobs = server.Jobs();
        ASSERT_FALSE(jobs.empty()) << c.name;
        EXPECT_EQ(jobs.back().printer, QString::fromLatin1(PrintServer::kQueue)) << c.name;
        EXPECT_TRUE(c.media.contains(jobs.back().media)) << c.name << ": printed on " << qPrintable(jobs.back().media);

        // What the next run reads, orientation and margins as they were.
        const QPageLayout kept = web::CurrentPageLayout();
        EXPECT_EQ(kept.pageSize().id(), c.paper) << c.name << ": kept " << qPrintable(kept.pageSize().name());
        EXPECT_EQ(kept.orientation(), QPageLayout::Landscape) << c.name;
        EXPECT_EQ(kept.margins(QPageLayout::Millimeter), QMarginsF(12, 15, 12, 15)) << c.name;
    }
}

TEST(WebPrintServer, PrintingFromThePreviewKeepsThePaperToo)
{
    WebApp();
    START_PRINT_SERVER(server);
    WebFolder folder;
    const QString file = folder.writePage(QStringLiteral("Result01.htm"), QStringLiteral("<p>レポート</p>"));
    ASSERT_TRUE(web::SetCurrentPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)));
    web::Browser browser;
    browser.navigateFile(file);
    ASSERT_TRUE(browser.waitForLoad());
    {
        // The preview's own print button, then its print dialog's.
        WhenOpened<QPrintPreviewDialog> print([](QPrintPreviewDialog* preview) {
            for (QAction* action : preview->findChildren<QAction*>()) {
                if (action->text() == QStringLiteral("印刷"))
                    QTimer::singleShot(0, action, &QAction::trigger);
            }
        });
        WhenOpened<QPrintDialog> accept([](QPrintDialog* dialog) { dialog->accept(); });
        browser.printPreview(nullptr);
    }
    const std::vector<PrintServer::Job> jobs = server.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.front().media, QStringLiteral("JISB5"));
    EXPECT_EQ(web::CurrentPageLayout().pageSize().id(), QPageSize::JisB5);
}

TEST(WebPrintServer, APrinterInstanceReachesTheServerAsItsPrinter)
{
    WebFolder folder;
    START_PRINT_SERVER(server);
    // An instance: the same printer under a name of its own, with options of its own.
    const QString instance = QString::fromLatin1(PrintServer::kQueue) + QStringLiteral("/draft");
    ASSERT_TRUE(server.Tool(QStringLiteral("lpoptions"), {QStringLiteral("-p"), instance, QStringLiteral("-o"),
                                                          QStringLiteral("number-up=2")}));
    const QString pdf = folder.path(QStringLiteral("job.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n%%EOF\n");
    file.close();

    EXPECT_TRUE(web::SubmitPdfJob(pdf, instance, QStringLiteral("健康レポート"), {}));
    const std::vector<PrintServer::Job> jobs = server.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.front().printer, QString::fromLatin1(PrintServer::kQueue));
    EXPECT_EQ(jobs.front().title, QStringLiteral("健康レポート"));
}

} // namespace
