#include "platform/base/Messages.h"
#include "platform/web/PageSetup.h"
#include "platform/web/PrintJob.h"
#include "tests/platform/WebPrintServer.h"
#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include <functional>
#include <vector>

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

// Acts on the modal dialogs that open from now on, in order: each step looks
// at a dialog other than the one the step before acted on, and returns
// whether it was its dialog. A step that opens a dialog of its own does so
// after it has returned. A dialog still open after a minute is closed, and
// the script counts as not run through.
class DialogScript {
public:
    using Step = std::function<bool(QWidget*)>;

    explicit DialogScript(std::vector<Step> steps)
        : m_steps(std::move(steps))
    {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (m_clock.elapsed() > 60000) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                return;
            }
            if (modal != m_last && m_next < m_steps.size() && m_steps[m_next](modal)) {
                m_last = modal;
                ++m_next;
            }
        });
        m_poll.start(20);
    }

    bool ranThrough() const { return m_next == m_steps.size(); }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_last;
    QElapsedTimer m_clock;
    QTimer m_poll;
};

// The paper list of a page-setup or printer-properties dialog itself.
QComboBox* PaperList(QWidget* dialog)
{
    for (QComboBox* list : dialog->findChildren<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
        if (list->window() == dialog)
            return list;
    }
    return nullptr;
}

// Where `list` holds a paper equivalent to `paper`, from `from` on; -1 where it does not.
int IndexOf(const QComboBox* list, const QPageSize& paper, int from = 0)
{
    for (int i = from; i < list->count(); ++i) {
        if (qvariant_cast<QPageSize>(list->itemData(i)).isEquivalentTo(paper))
            return i;
    }
    return -1;
}

// A step on the page-setup or printer-properties dialog.
DialogScript::Step OnPaperDialog(std::function<void(QDialog*, QComboBox*)> act)
{
    return [act = std::move(act)](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QComboBox* list = dialog ? PaperList(dialog) : nullptr;
        if (!list)
            return false;
        act(dialog, list);
        return true;
    };
}

// A step on a dialog of type T.
template <typename T>
DialogScript::Step On(std::function<void(T*)> act)
{
    return [act = std::move(act)](QWidget* modal) {
        auto* dialog = qobject_cast<T*>(modal);
        if (dialog)
            act(dialog);
        return dialog != nullptr;
    };
}

// A road from a browser's command to the dialog where the paper is chosen:
// printer properties from the print dialog, page setup from the preview.
// Each ends in a job.
struct PaperRoad {
    const char* name;
    std::function<void(web::Browser&)> start;
    DialogScript::Step openPaperDialog; // on the dialog the command opened
    std::vector<DialogScript::Step> print; // from that dialog to the job
};

// Whether the preview is drawing its pages: its printer paints pictures then.
bool Drawing(QPrintPreviewDialog* preview)
{
    const QPaintEngine* engine = preview->printer()->paintEngine();
    return engine && engine->type() == QPaintEngine::Picture;
}

// A step on the preview that triggers its action `text`, once the preview
// has been drawn: while it draws it takes no command.
DialogScript::Step OnPaintedPreview(const QString& text)
{
    return [text](QWidget* modal) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
        if (!preview || Drawing(preview))
            return false;
        for (QAction* action : preview->findChildren<QAction*>()) {
            if (action->text() == text)
                QTimer::singleShot(0, action, &QAction::trigger);
        }
        return true;
    };
}

std::vector<PaperRoad> PaperRoads()
{
    return {
        {"printer properties",
         [](web::Browser& browser) { browser.print(nullptr); },
         On<QPrintDialog>([](QPrintDialog* dialog) {
             if (auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties")))
                 QTimer::singleShot(0, properties, &QPushButton::click);
         }),
         {On<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); })}},
        {"page setup of the preview",
         [](web::Browser& browser) { browser.printPreview(nullptr); },
         OnPaintedPreview(QStringLiteral("ページ設定")),
         {OnPaintedPreview(QStringLiteral("印刷")), On<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); })}},
    };
}

// Runs `steps` on the dialogs of `road`: its command, the paper dialog
// opened twice with `first` and `second` acting on it, then the job.
bool RunRoad(const PaperRoad& road, const QString& file, const DialogScript::Step& first,
             const DialogScript::Step& second)
{
    web::Browser browser;
    browser.navigateFile(file);
    if (!browser.waitForLoad())
        return false;
    std::vector<DialogScript::Step> steps = {road.openPaperDialog, first, road.openPaperDialog, second};
    steps.insert(steps.end(), road.print.begin(), road.print.end());
    DialogScript script(std::move(steps));
    road.start(browser);
    return script.ranThrough();
}

// Shows a report in `browser` with page setup left on JIS B5 portrait; false
// when it does not load.
bool ShowOnJisB5(const WebFolder& folder, web::Browser& browser)
{
    const QString file = folder.writePage(QStringLiteral("Result01.htm"), QStringLiteral("<p>レポート</p>"));
    if (!web::SetCurrentPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                               QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)))
        return false;
    browser.navigateFile(file);
    return browser.waitForLoad();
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
    web::Browser browser;
    ASSERT_TRUE(ShowOnJisB5(folder, browser));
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

TEST(WebPrintServer, APaperChosenAndCancelledIsNeitherShownNorPrintedNorKept)
{
    WebApp();
    START_PRINT_SERVER(server);
    for (const PaperRoad& road : PaperRoads()) {
        WebFolder folder;
        const QString file = folder.writePage(QStringLiteral("Result01.htm"), QStringLiteral("<p>レポート</p>"));
        ASSERT_TRUE(web::SetCurrentPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)));
        bool choseA5 = false;
        QPageSize shown;
        const bool ran = RunRoad(
            road, file, OnPaperDialog([&](QDialog* dialog, QComboBox* list) {
                list->setCurrentIndex(IndexOf(list, QPageSize(QPageSize::A5)));
                choseA5 = list->currentIndex() >= 0;
                dialog->reject();
            }),
            OnPaperDialog([&](QDialog* dialog, QComboBox*) {
                shown = PaperShown(dialog);
                dialog->reject();
            }));
        ASSERT_TRUE(ran) << road.name;
        ASSERT_TRUE(choseA5) << road.name << ": the printer has no A5";
        EXPECT_EQ(shown.id(), QPageSize::JisB5) << road.name << ": shown " << qPrintable(shown.name());
        const std::vector<PrintServer::Job> jobs = server.Jobs();
        ASSERT_FALSE(jobs.empty()) << road.name;
        EXPECT_EQ(jobs.back().media.toStdString(), "JISB5") << road.name;
        EXPECT_EQ(web::CurrentPageLayout().pageSize().id(), QPageSize::JisB5) << road.name;
    }
}

TEST(WebPrintServer, TheSecondOfAPrintersNamesForAPaperIsShownAgainAndPrintedOn)
{
    WebApp();
    START_PRINT_SERVER(server);
    for (const PaperRoad& road : PaperRoads()) {
        WebFolder folder;
        const QString file = folder.writePage(QStringLiteral("Result01.htm"), QStringLiteral("<p>レポート</p>"));
        // The printer lists Letter under two names ("AnsiA", "Letter"); the
        // second is chosen, which a search by the standard paper passes over.
        QString chosen;
        QString shown;
        const bool ran = RunRoad(
            road, file, OnPaperDialog([&](QDialog* dialog, QComboBox* list) {
                const int first = IndexOf(list, QPageSize(QPageSize::Letter));
                if (const int second = first < 0 ? -1 : IndexOf(list, QPageSize(QPageSize::Letter), first + 1);
                    second >= 0) {
                    list->setCurrentIndex(second);
                    chosen = qvariant_cast<QPageSize>(list->currentData()).key();
                }
                dialog->accept();
            }),
            OnPaperDialog([&](QDialog* dialog, QComboBox*) {
                shown = PaperShown(dialog).key();
                dialog->accept();
            }));
        ASSERT_TRUE(ran) << road.name;
        ASSERT_FALSE(chosen.isEmpty()) << road.name << ": the printer lists Letter under one name only";
        EXPECT_EQ(shown.toStdString(), chosen.toStdString()) << road.name;
        const std::vector<PrintServer::Job> jobs = server.Jobs();
        ASSERT_FALSE(jobs.empty()) << road.name;
        EXPECT_EQ(jobs.back().media.toStdString(), chosen.toStdString()) << road.name;
        EXPECT_EQ(web::CurrentPageLayout().pageSize().id(), QPageSize::Letter) << road.name;
    }
}

// The preview's action that Qt's catalogue names `source`; null when it has none.
QAction* PreviewAction(const QPrintPreviewDialog* preview, const char* source)
{
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", source);
    for (QAction* action : preview->findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The preview waits for the engine while it draws, and the event loop that
// brings the engine's answer brings the user's clicks too. A command that
// lays the pages out again, given then, used to paint the preview inside its
// own painting, which Qt's print support does not survive.
TEST(WebPrintServer, ThePreviewTakesNoCommandWhileItDraws)
{
    WebApp();
    START_PRINT_SERVER(server);
    for (const char* command : {"Print", "Page setup", "Portrait"}) {
        WebFolder folder;
        web::Browser browser;
        ASSERT_TRUE(ShowOnJisB5(folder, browser));
        const std::size_t jobsBefore = server.Jobs().size();

        bool cameWhileDrawing = false;
        bool takenWhileDrawing = true;
        bool takenWhenDrawn = false;
        int pages = 0;
        // Landscape makes the preview draw again, and the command comes while
        // it draws; once drawn, the preview prints.
        DialogScript script({[&](QWidget* modal) {
                                 auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
                                 if (!preview || Drawing(preview))
                                     return false;
                                 QTimer::singleShot(0, preview, [&, preview] {
                                     QAction* action = PreviewAction(preview, command);
                                     QTimer::singleShot(0, action, [&, preview, action] {
                                         cameWhileDrawing = Drawing(preview);
                                         takenWhileDrawing = action->isEnabled();
                                         action->trigger();
                                     });
                                     PreviewAction(preview, "Landscape")->trigger();
                                     takenWhenDrawn = action->isEnabled();
                                     pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
                                     PreviewAction(preview, "Print")->trigger();
                                 });
                                 return true;
                             },
                             On<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); })});
        // Where the command was taken, its page setup is answered.
        WhenOpened<QPageSetupDialog> pageSetup([](QPageSetupDialog* dialog) { dialog->accept(); });
        browser.printPreview(nullptr);

        EXPECT_TRUE(cameWhileDrawing) << command;
        EXPECT_FALSE(takenWhileDrawing) << command;
        EXPECT_TRUE(takenWhenDrawn) << command;
        EXPECT_TRUE(script.ranThrough()) << command;
        EXPECT_GT(pages, 0) << command;
        // One job, on the paper shown; page setup keeps the landscape.
        const std::vector<PrintServer::Job> jobs = server.Jobs();
        EXPECT_EQ(jobs.size(), jobsBefore + 1) << command;
        if (jobs.size() > jobsBefore) {
            EXPECT_EQ(jobs.back().media.toStdString(), "JISB5") << command;
        }
        EXPECT_EQ(web::CurrentPageLayout().orientation(), QPageLayout::Landscape) << command;
        EXPECT_TRUE(base::TakeRecordedMessages().empty()) << command;
    }
}

} // namespace
