/*
 * Exercises web::Browser and CExplorer against real pages written into a WebFolder, with the
 * engine running asynchronously underneath. Each test writes pages, navigates, blocks on
 * waitForLoad, and then checks the result from outside. The checks use the loadFinished outcomes,
 * the page text, PDFs printed through the page setup and inspected with pdfinfo, pdftotext,
 * pdfimages and pdftoppm, script results, context-menu entries, or files saved to disk. WaitFor
 * and Evaluate pump the event loop so that callbacks and downloads can finish. Stored settings
 * (header, footer, settings.ini) are written before a print so that they shape it.
 */
#include "app/reports/CExplorer.h"
#include "platform/base/Settings.h"
#include "platform/web/Browser.h"
#include "platform/web/PageSetup.h"
#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QFileInfo>
#include <QPrinter>
#include <QPointer>
#include <QRegularExpression>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace {

// The outcomes of the browser's finished navigations, in order.
struct Finished {
    // Appends one entry per loadFinished, so `outcomes` counts finished navigations as well as
    // their results. Built after an earlier load, it records only the navigations that follow.
    explicit Finished(web::Browser& browser)
    {
        QObject::connect(&browser, &web::Browser::loadFinished, &browser, [this](bool ok) { outcomes.append(ok); });
    }
    QList<bool> outcomes;
};

// A non-ASCII title, so title(), the printed header and the PDF text must all carry it without
// mangling it.
const QString kTitle = QStringLiteral("健康レポート");

// Runs the event loop until `done` holds; false when it has not after 30 s.
bool WaitFor(const std::function<bool()>& done)
{
    // The condition is tested before the clock, so a condition that already holds returns true
    // without processing any events.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 30000)
            return false;
        // The 20 ms cap makes each pass return, so both the condition and the 30 s limit are
        // rechecked at least that often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Two printed pages: a red picture on the first, text on the second.
QString WriteTwoPages(const WebFolder& folder, const QString& name = QStringLiteral("Result01.htm"))
{
    // The picture is written first because the page refers to pic.png by a relative path, so it
    // must sit beside the page.
    folder.writeImage(QStringLiteral("pic.png"));
    return folder.writePage(name, QStringLiteral(
        "<html><head><title>%1</title></head><body>"
        "<div style=\"page-break-after: always\"><p>first page</p><img src=\"pic.png\"></div>"
        "<p>second page</p></body></html>").arg(kTitle));
}

TEST(WebBrowser, NavigatesToAFileByItsPath)
{
    WebFolder folder;
    const QString file = WriteTwoPages(folder);
    // A relative path is taken from the current folder.
    const QString previous = QDir::currentPath();
    // The working folder is changed only around navigateFile and restored before waiting, so the
    // relative name must be resolved at call time, not later during the load.
    QDir::setCurrent(folder.path(QString()));
    web::Browser browser;
    Finished finished(browser);
    browser.navigateFile(QStringLiteral("Result01.htm"));
    QDir::setCurrent(previous);

    EXPECT_TRUE(browser.waitForLoad());
    EXPECT_EQ(finished.outcomes, QList<bool>{true});
    // The address is the absolute file URL, not the relative name that was passed.
    EXPECT_EQ(browser.currentUrl(), QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    EXPECT_EQ(browser.title(), kTitle);
    EXPECT_TRUE(PlainText(browser).contains(QStringLiteral("second page")));
}

TEST(WebBrowser, AMissingFileLeavesABlankPageWithItsAddress)
{
    WebFolder folder;
    const QString file = WriteTwoPages(folder);
    web::Browser browser;
    browser.navigateFile(file);
    ASSERT_TRUE(browser.waitForLoad());

    // Created after the first load, so `outcomes` holds only the failed navigation below.
    Finished finished(browser);
    // The Temp subfolder is never created, so the load has to fail.
    const QUrl missing = QUrl::fromLocalFile(folder.path(QStringLiteral("Temp/Result07.htm")));
    browser.navigate(missing);
    EXPECT_FALSE(browser.waitForLoad());
    EXPECT_EQ(finished.outcomes, QList<bool>{false});
    // The failed address is still reported as current, even though nothing loaded.
    EXPECT_EQ(browser.currentUrl(), missing);
    EXPECT_EQ(PlainText(browser), QString()); // not the page shown before, nor an error page

    // The browser still works afterwards.
    browser.navigateFile(file);
    EXPECT_TRUE(browser.waitForLoad());
    EXPECT_TRUE(PlainText(browser).contains(QStringLiteral("first page")));
}

TEST(WebBrowser, OnlyTheLastOfQuickNavigationsCounts)
{
    WebFolder folder;
    const QUrl page = QUrl::fromLocalFile(WriteTwoPages(folder));
    const QUrl missing = QUrl::fromLocalFile(folder.path(QStringLiteral("missing.htm")));
    // Each case fires two navigations without waiting between them. For {page, missing, false},
    // the good page is superseded, so exactly one outcome (false) is recorded and "first page"
    // never shows.
    const struct {
        QUrl first, last;
        bool ok;
    } cases[] = {{missing, page, true}, {page, missing, false}, {page, page, true}};
    for (const auto& c : cases) {
        // A fresh browser per case keeps one case's history and signals out of the next.
        web::Browser browser;
        Finished finished(browser);
        browser.navigate(c.first);
        browser.navigate(c.last);
        // The last address is streamed so that a failure names its case.
        EXPECT_EQ(browser.waitForLoad(), c.ok) << qPrintable(c.last.toString());
        EXPECT_EQ(finished.outcomes, QList<bool>{c.ok});
        EXPECT_EQ(browser.currentUrl(), c.last);
        EXPECT_EQ(PlainText(browser).contains(QStringLiteral("first page")), c.ok);
    }
}

// Prints `browser` into a PDF file; its path, empty on failure.
QString PrintToPdf(web::Browser& browser, const WebFolder& folder, const QString& name, int onlyPage = 0)
{
    // Settings are applied in order: high resolution, PDF output to the folder, then the stored
    // page setup, and after that an optional one-page range. For example, onlyPage 2 gives the
    // range "2", while 0 prints every page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.path(name));
    web::ApplyPageSetup(printer);
    if (onlyPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(QString::number(onlyPage)));
    }
    // The output file name is returned only when printTo reports success, so callers test for an
    // empty string.
    return browser.printTo(printer) ? printer.outputFileName() : QString();
}

QString PageText(const QString& pdf, int page)
{
    // The -f and -l options both take n, so only that page is extracted, and "-" sends the text to
    // standard output.
    const QString n = QString::number(page);
    // Compatibility forms undo the ligatures the text was set with ("ﬁle").
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

TEST(WebBrowser, PrintsThePagesAsTextWithTheDefaultHeaderAndFooterOnEveryPage)
{
    WebFolder folder;
    const QString file = WriteTwoPages(folder);
    web::Browser browser;
    browser.navigateFile(file);
    ASSERT_TRUE(browser.waitForLoad());

    const QString pdf = PrintToPdf(browser, folder, QStringLiteral("out.pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    // The newline after the count keeps, for example, "Pages: 20" from matching.
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    const char* const bodies[] = {"first page", "second page"};
    for (int page = 1; page <= 2; ++page) {
        const QString text = PageText(pdf, page);
        // bodies is indexed from 0 while pages count from 1.
        EXPECT_TRUE(text.contains(QLatin1String(bodies[page - 1]))) << page << qPrintable(text);
        EXPECT_TRUE(text.contains(kTitle)) << page << qPrintable(text);
        // The page number as a Japanese desktop writes it.
        EXPECT_TRUE(text.contains(QStringLiteral("%1 / 2 ページ").arg(page))) << page << qPrintable(text);
        // No English default header or footer may leak through.
        EXPECT_FALSE(text.contains(QStringLiteral("Page "))) << page << qPrintable(text);
        // The default footer carries the page's address in its display form.
        EXPECT_TRUE(text.contains(QUrl::fromLocalFile(file).toDisplayString())) << page << qPrintable(text);
    }
    // The pages are not pictures: the only image is the page's own one.
    const QStringList images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdfimages -list prints one line per image after its heading, so three lines mean exactly one
    // embedded image and no rasterised pages.
    EXPECT_EQ(images.size(), 2 + 1) << qPrintable(images.join(QLatin1Char('\n'))); // two heading lines

    // The page itself reaches the paper: the red picture on page 1, inside the margins.
    const QString png = folder.path(QStringLiteral("page1"));
    // Page 1 is rendered at 30 dpi. -singlefile drops the page-number suffix, which is why ".png"
    // alone is appended below.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), pdf, png});
    const QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    // Counts strongly red pixels (red above 200, green below 60), which can only come from the
    // page's picture.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 60;
    EXPECT_GT(red, 100);
    // A near-corner pixel must be almost white, so the content stops short of the paper's edge.
    EXPECT_GT(image.pixelColor(2, 2).lightness(), 250);
}

TEST(WebBrowser, PrintsTheStoredHeaderAndFooterAndOnlyTheChosenPages)
{
    WebFolder folder;
    const QString file = WriteTwoPages(folder);
    // Going by the expectation below, &p gives the page's number and &P the total. Printing only
    // page 2 still yields "2/2", not "1/1".
    ASSERT_TRUE(base::WriteSetting(web::kHeaderSetting, "&b見出し &p/&P&b"));
    ASSERT_TRUE(base::WriteSetting(web::kFooterSetting, ""));
    web::Browser browser;
    browser.navigateFile(file);
    ASSERT_TRUE(browser.waitForLoad());

    // Only page 2 is requested, so the PDF must hold a single page.
    const QString pdf = PrintToPdf(browser, folder, QStringLiteral("second.pdf"), 2);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString text = PageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("second page"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("見出し 2/2"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("file://"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Page "))) << qPrintable(text);
}

// The words of a printed page with their boxes, in points from the top left.
QList<QPair<QString, QRectF>> PageWords(const QString& pdf, int page)
{
    // With -bbox, pdftotext emits HTML in which each word carries its box, with y growing
    // downward.
    const QString n = QString::number(page);
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                                               QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
    // Static, so the pattern is compiled once for every call.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QPair<QString, QRectF>> words;
    // globalMatch walks every word element in document order. Words whose text holds a '<' would
    // not match the pattern.
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

TEST(WebBrowser, PrintsOnThePaperAndInTheMarginsThatPageSetupLeft)
{
    WebFolder folder;
    const QString file = WriteTwoPages(folder);
    {
        // As an earlier run's page setup left it: A5 landscape, 30 mm above, 25 mm below.
        QFile settings(folder.path(QStringLiteral("settings.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[PageSetup]\npaper=A5\norientation=landscape\n"
                       "margin_left=10\nmargin_top=30\nmargin_right=10\nmargin_bottom=25\n");
    }
    web::Browser browser;
    browser.navigateFile(file);
    ASSERT_TRUE(browser.waitForLoad());
    const QString pdf = PrintToPdf(browser, folder, QStringLiteral("a5.pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    // A5 landscape is 595.28 x 419.53 points; the engine rounds the paper to its pixels.
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                                             .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    ASSERT_TRUE(size.hasMatch());
    // One point of tolerance covers the rounding to engine pixels.
    EXPECT_NEAR(size.captured(1).toDouble(), 595.28, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 419.53, 1.0);

    constexpr double kPointsPerMm = 72 / 25.4;
    // For example, 30 mm × 72/25.4 ≈ 85.04 pt is where the header area ends.
    const double headerBottom = 30 * kPointsPerMm;
    // 419.53 − 25 mm (≈ 70.87 pt) ≈ 348.66 pt is where the footer area starts.
    const double footerTop = 419.53 - 25 * kPointsPerMm;
    for (int page = 1; page <= 2; ++page) {
        bool header = false, footer = false, body = false;
        for (const auto& [text, box] : PageWords(pdf, page)) {
            // The page-number word comes from the default header, the yyyy/mm/dd date from the
            // footer, and "page" from the body text. Each flag keeps the verdict of the last
            // matching word.
            if (text == QStringLiteral("ページ"))
                header = box.top() > 0 && box.bottom() < headerBottom;
            else if (text.contains(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"))))
                footer = box.top() > footerTop && box.bottom() < 419.53;
            else if (text == QStringLiteral("page"))
                body = box.top() > headerBottom && box.bottom() < footerTop;
        }
        EXPECT_TRUE(header) << page;
        EXPECT_TRUE(footer) << page;
        EXPECT_TRUE(body) << page;
    }
}

// What the page's script gives for `script`, as text.
QString Evaluate(web::Browser& browser, const QString& script)
{
    QString result;
    bool done = false;
    // runJavaScript answers through a callback later, so the result is captured by reference and
    // the loop is pumped until the callback has run.
    browser.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value.toString();
        done = true;
    });
    // A timeout fails the test through EXPECT, and the empty result is still returned.
    EXPECT_TRUE(WaitFor([&] { return done; }));
    return result;
}

TEST(WebBrowser, TheEngineRunsInJapanese)
{
    WebFolder folder;
    web::Browser browser;
    browser.navigateFile(WriteTwoPages(folder));
    ASSERT_TRUE(browser.waitForLoad());
    const QString language = Evaluate(browser, QStringLiteral("navigator.language"));
    // The engine's language has to start with "ja", whatever the machine's own locale is.
    EXPECT_TRUE(language.startsWith(QStringLiteral("ja"))) << language.toStdString();
}

TEST(WebBrowser, TheContextMenuOffersWhatThePagesCanUseAndEachEntryWorks)
{
    WebFolder folder;
    const QString first = WriteTwoPages(folder);
    const QString second = folder.writePage(QStringLiteral("Result02.htm"), QStringLiteral("<p>二番目</p>"));
    CExplorer explorer;
    explorer.resize(600, 400);
    // Shown, so that the menu and its commands act on a visible window.
    explorer.show();
    explorer.NavigateFile(first);
    ASSERT_TRUE(explorer.Browser().waitForLoad());
    // Two navigations give the history one step back and none forward.
    explorer.NavigateFile(second);
    ASSERT_TRUE(explorer.Browser().waitForLoad());

    // Texts and states of the entries, separators as "-".
    auto entries = [&] {
        // The caller owns the menu CreateContextMenu returns, and unique_ptr deletes it after each
        // use.
        std::unique_ptr<QMenu> menu(explorer.CreateContextMenu());
        QStringList seen;
        for (const QAction* action : menu->actions())
            seen << (action->isSeparator() ? QStringLiteral("-")
                                           : action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return seen;
    };
    // Back is enabled and forward is off because of the history built above. Copy is off because
    // nothing is selected yet.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("戻る(&B)"), QStringLiteral("進む(&O) (off)"),
                                     QStringLiteral("最新の情報に更新(&R)"), QStringLiteral("-"),
                                     QStringLiteral("コピー(&C) (off)"), QStringLiteral("すべて選択(&A)"), QStringLiteral("-"),
                                     QStringLiteral("名前を付けて保存(&S)..."), QStringLiteral("印刷(&P)..."),
                                     QStringLiteral("印刷プレビュー(&V)...")}));

    auto trigger = [&](const QString& text) {
        // A fresh menu is built for each trigger, so the entry states reflect the moment of use.
        std::unique_ptr<QMenu> menu(explorer.CreateContextMenu());
        for (QAction* action : menu->actions())
            if (action->text() == text)
                action->trigger();
    };
    trigger(QStringLiteral("戻る(&B)"));
    // Going back is asynchronous, so the wait covers the address change and then the load.
    ASSERT_TRUE(WaitFor([&] { return explorer.GetLocationURL() == QUrl::fromLocalFile(first); }));
    ASSERT_TRUE(explorer.Browser().waitForLoad());
    // After the step back, forward becomes available.
    EXPECT_TRUE(entries().contains(QStringLiteral("進む(&O)")));

    trigger(QStringLiteral("すべて選択(&A)"));
    ASSERT_TRUE(WaitFor([&] { return explorer.Browser().page()->hasSelection(); }));
    // Clearing the clipboard first means the check below cannot pass on stale text.
    QApplication::clipboard()->clear();
    trigger(QStringLiteral("コピー(&C)"));
    EXPECT_TRUE(WaitFor([] { return QApplication::clipboard()->text().contains(QStringLiteral("second page")); }));

    // The commands open their dialogs once the menu has gone.
    QString dialog;
    // Every 20 ms, any modal dialog is rejected and its class name recorded, so the dialog does
    // not block the test.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog = QString::fromLatin1(modal->metaObject()->className());
            modal->reject();
        }
    });
    poll.start(20);
    trigger(QStringLiteral("名前を付けて保存(&S)..."));
    // Empty right after trigger returns: a dialog opened inside trigger would already have been
    // seen by the timer during its modal loop, so this proves the dialog opens only after the menu
    // is gone.
    EXPECT_TRUE(dialog.isEmpty());
    EXPECT_TRUE(WaitFor([&] { return !dialog.isEmpty(); }));
    EXPECT_EQ(dialog, QStringLiteral("FileDialog"));
}

TEST(WebBrowser, AHiddenBrowserSavesThePageWithOrWithoutItsImages)
{
    WebFolder folder;
    const QString file = WriteTwoPages(folder);
    // The second argument makes the explorer hidden. It must stay invisible even after loading.
    CExplorer hidden(nullptr, true);
    EXPECT_TRUE(hidden.IsHidden());
    hidden.NavigateFile(file);
    ASSERT_TRUE(hidden.Browser().waitForLoad());
    EXPECT_FALSE(hidden.isVisible());
    QDir(folder.path(QString())).mkdir(QStringLiteral("out"));

    const QString complete = folder.path(QStringLiteral("out/報告.htm"));
    // WithImages writes the page plus a "<name>_files" folder holding its pictures, and rewrites
    // the references to point there.
    ASSERT_TRUE(hidden.Browser().saveTo(complete, web::SaveKind::WithImages));
    const QString images = folder.path(QStringLiteral("out/報告_files"));
    EXPECT_TRUE(QFileInfo(images + QStringLiteral("/pic.png")).isFile());
    const QString saved = ReadText(complete);
    EXPECT_TRUE(saved.contains(QStringLiteral("報告_files/pic.png"))) << qPrintable(saved);
    EXPECT_TRUE(saved.contains(QStringLiteral("second page")));

    // Saving again over the same name replaces the file and leaves nothing else.
    QFile::resize(complete, 0);
    ASSERT_TRUE(hidden.Browser().saveTo(complete, web::SaveKind::WithImages));
    EXPECT_TRUE(ReadText(complete).contains(QStringLiteral("報告_files/pic.png")));
    // Only the page may remain among the folder's files: no temporary or backup files.
    EXPECT_EQ(QDir(folder.path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("報告.htm")});

    const QString single = folder.path(QStringLiteral("out/single.htm"));
    // PageOnly leaves the page's original relative image reference and creates no pictures folder.
    ASSERT_TRUE(hidden.Browser().saveTo(single, web::SaveKind::PageOnly));
    EXPECT_FALSE(QFileInfo(folder.path(QStringLiteral("out/single_files"))).exists());
    EXPECT_TRUE(ReadText(single).contains(QStringLiteral("src=\"pic.png\"")));

    // A folder that cannot exist (a file stands in its place) is a failure, not a hang.
    EXPECT_FALSE(hidden.Browser().saveTo(folder.path(QStringLiteral("pic.png/x.htm")), web::SaveKind::PageOnly, 5000));
}

// The saved page and its pictures' folder are the user's ordinary files:
// new ones get the modes of any new file and folder, a page saved over a
// private one stays private, and a page saved onto a link goes, with its
// folder, where the link points.
TEST(WebBrowser, ASavedPageGetsTheModesOfNewFilesAndIsSavedThroughALink)
{
    WebFolder folder;
    const QString file = WriteTwoPages(folder);
    CExplorer hidden(nullptr, true);
    hidden.NavigateFile(file);
    ASSERT_TRUE(hidden.Browser().waitForLoad());
    const QDir root(folder.path(QString()));
    root.mkdir(QStringLiteral("out"));
    root.mkdir(QStringLiteral("elsewhere"));
    // Fixing the umask at 022 makes the expected modes definite: 0644 for new files and 0755 for
    // new folders.
    const mode_t previous = ::umask(022);
    const auto mode = [](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
        // Keeps the permission, setuid, setgid and sticky bits, dropping the file-type bits.
        return st.st_mode & 07777;
    };

    ASSERT_TRUE(hidden.Browser().saveTo(folder.path(QStringLiteral("out/報告.htm")), web::SaveKind::WithImages));
    EXPECT_EQ(mode(folder.path(QStringLiteral("out/報告.htm"))), 0644u);
    EXPECT_EQ(mode(folder.path(QStringLiteral("out/報告_files"))), 0755u);
    EXPECT_EQ(mode(folder.path(QStringLiteral("out/報告_files/pic.png"))), 0644u);

    // Making the page owner-only (0600) checks that a save over it keeps those bits.
    QFile::setPermissions(folder.path(QStringLiteral("out/報告.htm")), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(hidden.Browser().saveTo(folder.path(QStringLiteral("out/報告.htm")), web::SaveKind::WithImages));
    EXPECT_EQ(mode(folder.path(QStringLiteral("out/報告.htm"))), 0600u);

    // Creates out/latest.htm as a link to elsewhere/report.htm, which does not exist yet.
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("elsewhere/report.htm")),
                            folder.path(QStringLiteral("out/latest.htm"))));
    // Saving through the link leaves it a link. The pictures folder is named after, and placed
    // beside, the link's target (report_files), not the link (latest_files).
    ASSERT_TRUE(hidden.Browser().saveTo(folder.path(QStringLiteral("out/latest.htm")), web::SaveKind::WithImages));
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("out/latest.htm"))).isSymLink());
    EXPECT_TRUE(ReadText(folder.path(QStringLiteral("elsewhere/report.htm")))
                    .contains(QStringLiteral("report_files/pic.png")));
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("elsewhere/report_files/pic.png"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("out/latest_files"))));
    ::umask(previous);
}

TEST(WebBrowser, ASavedPageKeepsItsBackgroundPicture)
{
    // The report pages' body, with its background picture beside the page.
    WebFolder folder;
    // The background picture sits beside the page and is referenced only from CSS, not from an img
    // element.
    folder.writeImage(QStringLiteral("Pagebg.jpg"));
    folder.writeImage(QStringLiteral("pic.png"));
    const QString file = folder.writePage(QStringLiteral("ResultOne.htm"), QStringLiteral(
        "<html><head><title>%1</title></head>\n"
        "<body style=\"background-image:url(Pagebg.jpg);background-position:center top;\">\n"
        "<p>report</p><img src=\"pic.png\"></body></html>").arg(kTitle));
    CExplorer hidden(nullptr, true);
    hidden.NavigateFile(file);
    ASSERT_TRUE(hidden.Browser().waitForLoad());
    QDir(folder.path(QString())).mkdir(QStringLiteral("out"));

    const QString saved = folder.path(QStringLiteral("out/報告.htm"));
    ASSERT_TRUE(hidden.Browser().saveTo(saved, web::SaveKind::WithImages));
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("out/報告_files/Pagebg.jpg"))).isFile());
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("out/報告_files/pic.png"))).isFile());

    // Opened from where it was saved, the page shows the picture behind it.
    web::Browser reopened;
    reopened.navigateFile(saved);
    ASSERT_TRUE(reopened.waitForLoad());
    const QString background = Evaluate(reopened, QStringLiteral("getComputedStyle(document.body).backgroundImage"));
    // The computed URL may be percent-encoded or raw, so either form of the saved folder name is
    // accepted.
    EXPECT_TRUE(background.contains(QStringLiteral("out/%E5%A0%B1%E5%91%8A_files/Pagebg.jpg")) ||
                background.contains(QStringLiteral("out/報告_files/Pagebg.jpg")))
        << background.toStdString();
    // "center top" must survive the save: its vertical part computes to 0%.
    EXPECT_EQ(Evaluate(reopened, QStringLiteral("getComputedStyle(document.body).backgroundPositionY")),
              QStringLiteral("0%"));
}

TEST(WebBrowser, ASaveThatTimesOutPutsTheEarlierFileBackForGood)
{
    WebFolder folder;
    const QString file = WriteTwoPages(folder);
    CExplorer hidden(nullptr, true);
    hidden.NavigateFile(file);
    ASSERT_TRUE(hidden.Browser().waitForLoad());
    QDir(folder.path(QString())).mkdir(QStringLiteral("out"));
    const QString target = folder.path(QStringLiteral("out/報告.htm"));
    {
        // Earlier content whose survival proves the failed save put it back.
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier report");
    }

    // The engine's save, wherever it comes from, is watched to its end.
    QPointer<QWebEngineDownloadRequest> save;
    // The hidden explorer is the context, so the connection ends with it. QPointer turns null if
    // the engine deletes the request.
    QObject::connect(hidden.Browser().page()->profile(), &QWebEngineProfile::downloadRequested, &hidden,
                     [&save](QWebEngineDownloadRequest* request) {
                         if (request->isSavePageDownload())
                             save = request;
                     });
    // A timeout of 0 forces the save to fail at once.
    EXPECT_FALSE(hidden.Browser().saveTo(target, web::SaveKind::PageOnly, 0));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier report"));
    kept.close();
    // A save the engine goes on with after the time-out does not write over it.
    ASSERT_TRUE(WaitFor([&] { return save && save->isFinished(); }));
    // The engine's save must end without completing, and the earlier file must still hold its
    // bytes.
    EXPECT_NE(save->state(), QWebEngineDownloadRequest::DownloadCompleted);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier report"));
    kept.close();
    // Nothing from the abandoned save may be left in the folder.
    EXPECT_EQ(QDir(folder.path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("報告.htm")});

    // The next save is not caught by what the earlier one left behind.
    ASSERT_TRUE(hidden.Browser().saveTo(target, web::SaveKind::PageOnly));
    EXPECT_TRUE(ReadText(target).contains(QStringLiteral("second page")));
}

} // namespace
