/*
 * Widget tests for the report page. Each test gets a fresh PagesFolder and a shown CChildReport,
 * loads reports for a measurement, and then drives the tree, the buttons and the browser's context
 * menu. It checks which file the visible browser shows, what the hidden one-page browser holds,
 * and what each save button writes. AnswerDialogs runs a click and answers each dialog it raises
 * with the given callbacks. It returns the class names of the dialogs it saw, so a test can assert
 * both the dialog sequence and its effect. Most tests end by requiring that no messages were
 * recorded.
 */
#include "app/reports/CChildReport.h"
#include "app/reports/CFullPage.h"
#include "app/reports/ReportSaveDialog.h"
#include "app/shell/DatabaseBackup.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LinedTreeWidget.h"
#include "tests/platform/WebTestSupport.h"
#include "tests/reports/PagesSupport.h"
#include "tests/shell/SmallScreen.h"
#include "tests/shell/ZipTestSupport.h"

#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

// Looks up a push button on the page by its control id. A missing button records a non-fatal
// failure tagged with the id, and the function still returns whatever was found.
QPushButton* Button(QWidget& page, int id)
{
    auto* button = ui::FindControl<QPushButton>(&page, id);
    EXPECT_NE(button, nullptr) << id;
    return button;
}

// The address the visible browser is on, as text, so it can be compared with PageAddress results.
QString Shown(CChildReport& page)
{
    return page.m_browser.GetLocationURL().toString();
}

// Searches the top-level items in order for the one whose kItemDataRole data equals the report
// number. It returns null when no item carries that number, for example after a reload with every
// report hidden.
QTreeWidgetItem* ItemOfReport(CChildReport& page, int number)
{
    for (int i = 0; i < page.m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = page.m_tree->topLevelItem(i);
        if (item->data(0, CChildReport::kItemDataRole).toInt() == number)
            return item;
    }
    return nullptr;
}

class ReportPage : public ::testing::Test {
protected:
    // The folder must be Ready before the page is used. The page is sized and shown so that
    // geometry and visibility checks have real values.
    void SetUp() override
    {
        ASSERT_TRUE(folder.Ready());
        page.resize(1280, 720);
        page.show();
    }

    // Declared before page, so it is constructed first and destroyed last.
    PagesFolder folder;
    CChildReport page;
};

TEST_F(ReportPage, ListsTheShownReportsAndNavigatesToTheirFiles)
{
    const int meas = folder.Measure();
    // LoadReports returns 1 on success and records the measurement id in m_nMeasID.
    ASSERT_EQ(page.LoadReports(meas), 1);
    EXPECT_EQ(page.m_nMeasID, meas);

    // One item per report of the man's column, in show order, numbered from 1.
    const auto rows = folder.Rows("SELECT ReportNo, ReportName FROM ReportList WHERE IfShow_M<0 ORDER BY ShowOrder");
    // IfShow_M<0 picks the rows flagged -1, sorted the way the tree must list them.
    ASSERT_EQ(page.m_tree->topLevelItemCount(), static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const QTreeWidgetItem* item = page.m_tree->topLevelItem(i);
        EXPECT_EQ(item->text(0), QString::number(i + 1) + QStringLiteral(".") + QString::fromStdString(rows[i][1]));
        // ReportNo is stored as, for example, "R07". Dropping the leading letter and parsing gives
        // 7, the number the item must carry in kItemDataRole.
        EXPECT_EQ(item->data(0, CChildReport::kItemDataRole).toInt(), std::stoi(rows[i][0].substr(1)));
        // Whole, however long: the tree scrolls sideways instead of cutting it.
        EXPECT_GE(page.m_tree->visualItemRect(item).width(), page.m_tree->fontMetrics().horizontalAdvance(item->text(0)))
            << item->text(0).toStdString();
    }
    // qobject_cast gives null unless the tree really is a LinedTreeWidget.
    EXPECT_NE(qobject_cast<LinedTreeWidget*>(page.m_tree), nullptr); // with lines and buttons

    // The first report shows; the hidden browser holds the one-page file.
    EXPECT_EQ(page.m_tree->selectedItems().value(0), page.m_tree->topLevelItem(0));
    EXPECT_EQ(Shown(page), PageAddress("Temp/Result01.htm"));
    EXPECT_TRUE(page.m_browserAll.IsHidden());
    EXPECT_FALSE(page.m_browserAll.isVisible());
    EXPECT_EQ(page.m_browserAll.GetLocationURL().toString(), PageAddress("Temp/ResultOne.htm"));
    // Waits for the load so the text is read from the finished one-page file, not a partly loaded
    // one.
    ASSERT_TRUE(page.m_browserAll.Browser().waitForLoad());
    const QString all = PlainText(page.m_browserAll.Browser());
    EXPECT_TRUE(all.contains(QStringLiteral("心臓・脳血管")) && all.contains(QStringLiteral("前立腺"))) << all.left(200).toStdString();

    const struct {
        int number;
        const char* file;
    } picks[] = {{7, "Temp/Result07.htm"}, {80, "Temp/Result80.htm"}, {81, "Temp/Result81.htm"}, {99, "Temp/Result99.htm"}};
    for (const auto& pick : picks) {
        QTreeWidgetItem* item = ItemOfReport(page, pick.number);
        ASSERT_NE(item, nullptr) << pick.number;
        // No wait follows this call, so selecting an item must change the browser's address at
        // once.
        page.m_tree->setCurrentItem(item);
        EXPECT_EQ(Shown(page), PageAddress(pick.file)) << pick.number;
    }
    // Waits only for the last navigation, then requires that it rendered some text.
    ASSERT_TRUE(page.m_browser.Browser().waitForLoad());
    EXPECT_FALSE(PlainText(page.m_browser.Browser()).isEmpty());

    // The summary clears the selection; any item brings its report back.
    Button(page, CChildReport::kSummaryId)->click();
    EXPECT_EQ(Shown(page), PageAddress("Temp/ResultAll.htm"));
    EXPECT_TRUE(page.m_tree->selectedItems().isEmpty());
    page.m_tree->setCurrentItem(ItemOfReport(page, 99));
    EXPECT_EQ(Shown(page), PageAddress("Temp/Result99.htm"));

    // The full-window view opens on what the visible browser shows.
    QUrl opened;
    // The single answer reads m_url from the CFullPage dialog when it appears.
    const QStringList dialogs = AnswerDialogs([&] { Button(page, CChildReport::kFullPageId)->click(); },
                                              {[&](QWidget* d) { opened = static_cast<CFullPage*>(d)->m_url; }});
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("CFullPage")});
    // The full view follows the last selected report (99), which replaced the summary on show.
    EXPECT_EQ(opened.toString(), PageAddress("Temp/Result99.htm"));

    // Back must return to the list page. The empty Messages check confirms no message was raised
    // anywhere in the test.
    EXPECT_TRUE(BackGoesToTheListPage(Button(page, CChildReport::kBackId)));
    EXPECT_TRUE(PagesFolder::Messages().empty());
}

TEST_F(ReportPage, TheButtonsUnderTheBrowserAreWholeOnA1024By768Screen)
{
    // The buttons in their on-screen order, left to right: full page, save HTML, save ZIP, save
    // PDF, back.
    std::vector<QPushButton*> row;
    for (int id : {CChildReport::kFullPageId, CChildReport::kSaveHtmlId, CChildReport::kSaveZipId,
                   CChildReport::kSavePdfId, CChildReport::kBackId})
        row.push_back(Button(page, id));

    // A wide page keeps the buttons' own places and bold 18-pixel font.
    ResizePage(page, PageOnScreen(1920, 1080));
    // The expected x positions and widths on the wide page. Each button is 30 high and sits 43
    // pixels above the page bottom; the first, for example, spans x 260 to 410.
    const int xs[5] = {260, 430, 650, 870, 1090};
    const int ws[5] = {150, 210, 210, 210, 150};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row[i]->geometry(), QRect(xs[i], page.height() - 43, ws[i], 30)) << i;
        EXPECT_EQ(row[i]->font().pixelSize(), 18);
        EXPECT_TRUE(row[i]->font().bold());
    }

    // On the small screen all five lie under the browser, whole.
    ResizePage(page, PageOnScreen(1024, 768));
    // On the small page, the row must fit between the browser's left edge and the page width, with
    // no button cut off.
    ExpectWholeRow(row, page.m_browser.x(), page.width());
    for (const QPushButton* b : row)
        EXPECT_TRUE(b->font().bold());
}

TEST_F(ReportPage, BackAndForwardInTheBrowsersMenuKeepTheListInStep)
{
    ASSERT_EQ(page.LoadReports(folder.Measure()), 1);
    // Polls until the visible browser is on the file and has finished loading, so each next step
    // starts from a settled page.
    auto showsNow = [&](const char* file) {
        return WaitUntil([&] { return Shown(page) == PageAddress(file) && !page.m_browser.Browser().isLoading(); });
    };
    ASSERT_TRUE(showsNow("Temp/Result01.htm"));
    page.m_tree->setCurrentItem(ItemOfReport(page, 7));
    ASSERT_TRUE(showsNow("Temp/Result07.htm"));
    // The history is now Result01, Result07, ResultAll.
    Button(page, CChildReport::kSummaryId)->click();
    ASSERT_TRUE(showsNow("Temp/ResultAll.htm"));

    // Builds a fresh context menu each time, triggers the entry whose text matches if it is
    // enabled, and lets unique_ptr delete the menu. A disabled or missing entry does nothing, so
    // the showsNow that follows fails.
    auto menuEntry = [&](const QString& text) {
        std::unique_ptr<QMenu> menu(page.m_browser.CreateContextMenu());
        for (QAction* action : menu->actions()) {
            if (action->text() == text && action->isEnabled())
                action->trigger();
        }
    };
    // The entry texts are compared verbatim, accelerator markers included.
    const QString back = QStringLiteral("戻る(&B)");
    const QString forward = QStringLiteral("進む(&O)");
    // Each step: the page it shows and the report the list then highlights (0: none).
    const struct {
        QString entry;
        const char* file;
        int highlighted;
    } steps[] = {
        {back, "Temp/Result07.htm", 7},  {back, "Temp/Result01.htm", 1},   {forward, "Temp/Result07.htm", 7},
        {forward, "Temp/ResultAll.htm", 0}, {back, "Temp/Result07.htm", 7},
    };
    for (const auto& step : steps) {
        menuEntry(step.entry);
        ASSERT_TRUE(showsNow(step.file)) << step.file << " shows " << Shown(page).toStdString();
        const QList<QTreeWidgetItem*> selected = page.m_tree->selectedItems();
        if (step.highlighted == 0) {
            EXPECT_TRUE(selected.isEmpty()) << step.file;
        } else {
            EXPECT_EQ(selected.value(0), ItemOfReport(page, step.highlighted)) << step.file;
            EXPECT_EQ(page.m_tree->currentItem(), ItemOfReport(page, step.highlighted)) << step.file;
        }
    }
    // Following the page never navigated again: the way forward is still there.
    menuEntry(forward);
    EXPECT_TRUE(showsNow("Temp/ResultAll.htm"));
    EXPECT_TRUE(PagesFolder::Messages().empty());
}

TEST_F(ReportPage, WithoutShownReportsTheTreeIsEmptyAndTheOnePageStillLoads)
{
    const int meas = folder.Measure();
    ASSERT_EQ(page.LoadReports(meas), 1);
    ASSERT_GT(page.m_tree->topLevelItemCount(), 0);

    // A flag of 0 hides every report in the man's column.
    folder.Execute("update ReportList set IfShow_M=0");
    // Loading still succeeds with an empty tree, and the hidden browser still gets the one-page
    // file.
    EXPECT_EQ(page.LoadReports(meas), 1);
    EXPECT_EQ(page.m_tree->topLevelItemCount(), 0);
    EXPECT_EQ(page.m_browserAll.GetLocationURL().toString(), PageAddress("Temp/ResultOne.htm"));
    // Nothing of the earlier list stays on show.
    EXPECT_FALSE(Shown(page).startsWith(QStringLiteral("file:"))) << Shown(page).toStdString();

    // A measurement that is not there: no list, result 0.
    folder.Execute("update ReportList set IfShow_M=-1");
    // Restores the flags, so the next call differs from this one only in the measurement id. No
    // measurement was created with id meas + 100.
    ASSERT_EQ(page.LoadReports(meas), 1);
    EXPECT_EQ(page.LoadReports(meas + 100), 0);
    // Even a failed load must clear the tree.
    EXPECT_EQ(page.m_tree->topLevelItemCount(), 0);
}

TEST_F(ReportPage, HtmlSaveWritesTheAllReportsPageWhateverIsShown)
{
    const int meas = folder.Measure();
    ASSERT_EQ(page.LoadReports(meas), 1);
    // Report 7 is on show, yet the saved file must hold texts from several reports. The test
    // therefore waits for the hidden one-page browser to finish loading before saving.
    page.m_tree->setCurrentItem(ItemOfReport(page, 7));
    ASSERT_TRUE(page.m_browserAll.Browser().waitForLoad());

    const QString target = QString::fromStdString((folder.Path() / "saved.htm").string());
    const QStringList dialogs =
        AnswerDialogs([&] { Button(page, CChildReport::kSaveHtmlId)->click(); }, {ChooseFile(target)});
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("FileDialog")});
    const QString saved = ReadText(target);
    EXPECT_TRUE(saved.contains(QStringLiteral("心臓・脳血管")));
    EXPECT_TRUE(saved.contains(QStringLiteral("肺機能")));
    EXPECT_TRUE(saved.contains(QStringLiteral("前立腺")));
}

// Collects the entry names of a zip archive into a set, so order is ignored and duplicates
// collapse.
std::set<std::string> ZipNames(const fs::path& zip)
{
    std::set<std::string> names;
    for (const auto& entry : ziptest::ReadZip(zip))
        names.insert(entry.name);
    return names;
}

TEST_F(ReportPage, ZipExportRefreshesReportsAndArchivesTheFolder)
{
    DataFolder::Examinee woman;
    woman.name = "山田 花子";
    woman.male = false;
    // A woman's measurement, so the IfShow_F column decides which reports are shown.
    const int meas = folder.Measure(woman);
    ASSERT_EQ(page.LoadReports(meas), 1);
    // A name with a path separator stays inside "Reports".
    folder.Execute("update ReportList set ReportName='骨/関節' where ReportNo='R09'");
    // A stale copy of a report she does not get, and a file of the operator's own.
    ziptest::WriteBytes("Reports/16-前立腺.htm", "old");
    ziptest::WriteBytes("Reports/notes.txt", "mine");
    // An old copy of a report she does get. After the export it must equal Temp/Result01.htm byte
    // for byte.
    ziptest::WriteBytes("Reports/01-心臓・脳血管.htm", "old copy");

    // Expected folder content: the overall page 00, the operator's own file, and one file per
    // report flagged in IfShow_F. Each is named as two-digit number, hyphen, name, .htm, with '/'
    // turned into '_'. For example, R09 renamed to 骨/関節 gives 09-骨_関節.htm.
    std::set<std::string> expected = {"00-総合レポート.htm", "notes.txt"};
    for (const auto& row : folder.Rows("SELECT ReportNo, ReportName FROM ReportList WHERE IfShow_F<0")) {
        std::string name = row[1];
        for (char& c : name)
            c = c == '/' ? '_' : c;
        expected.insert(row[0].substr(1) + "-" + name + ".htm");
    }
    // Guards the fixture data: R09 must be shown for her and R16 hidden, or the later checks would
    // prove nothing.
    ASSERT_TRUE(expected.count("09-骨_関節.htm"));
    ASSERT_FALSE(expected.count("16-前立腺.htm"));

    // Cancel changes nothing.
    EXPECT_EQ(AnswerDialogs([&] { Button(page, CChildReport::kSaveZipId)->click(); }),
              QStringList{QStringLiteral("FileDialog")});
    // The stale file is still there after the cancel, so the folder is only refreshed once a path
    // has been chosen.
    EXPECT_TRUE(fs::exists("Reports/16-前立腺.htm"));

    // The archive goes where the user said, without an extension added.
    const fs::path zip = folder.Path() / "archive";
    QString title, proposed;
    AnswerDialogs([&] { Button(page, CChildReport::kSaveZipId)->click(); },
                  {ChooseFile(QString::fromStdString(zip.string()), &title, &proposed)});
    // ChooseFile also hands back the dialog's title and the file name it proposed.
    EXPECT_EQ(title, QStringLiteral("レポートの保存先"));
    EXPECT_EQ(proposed, QStringLiteral("レポート.zip"));
    // The folder and the archive hold exactly the same names: the stale report 16 is gone and
    // notes.txt is kept.
    EXPECT_EQ(ziptest::Names("Reports"), expected);
    EXPECT_EQ(ZipNames(zip), expected);
    // Byte-equal to the fresh temp pages, so the old contents were overwritten.
    EXPECT_EQ(ziptest::ReadBytes("Reports/01-心臓・脳血管.htm"), ziptest::ReadBytes("Temp/Result01.htm"));
    EXPECT_EQ(ziptest::ReadBytes("Reports/00-総合レポート.htm"), ziptest::ReadBytes("Temp/ResultAll.htm"));
    EXPECT_TRUE(PagesFolder::Messages().empty());
}

TEST_F(ReportPage, PdfSaveWritesTheReportBehindItsWaitBox)
{
    const int meas = folder.Measure();
    ASSERT_EQ(page.LoadReports(meas), 1);
    const fs::path chosen = folder.Path() / "report.PDF";
    QString proposed;
    const QStringList dialogs = AnswerDialogs([&] { Button(page, CChildReport::kSavePdfId)->click(); },
                                              {ChooseFile(QString::fromStdString(chosen.string()), nullptr, &proposed)});
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("FileDialog")});
    EXPECT_EQ(proposed, QStringLiteral("レポート.pdf"));
    // Every PDF file begins with the bytes "%PDF-".
    EXPECT_EQ(ziptest::ReadBytes(chosen).substr(0, 5), "%PDF-");
    EXPECT_FALSE(fs::exists(folder.Path() / "report.PDF.pdf"));
    EXPECT_TRUE(PagesFolder::Messages().empty());
}

// Each save of the report page, pointed at the database (the user confirms
// the overwrite), is refused with a message and writes nothing.
TEST_F(ReportPage, SavesNeverWriteOverTheDatabase)
{
    // Must run before any save so the guard is in force for every case.
    ProtectDatabaseFromSaves(); // as the program does at start
    const int meas = folder.Measure();
    ASSERT_EQ(page.LoadReports(meas), 1);
    ASSERT_TRUE(page.m_browserAll.Browser().waitForLoad());
    // report.pdf becomes a link to the database file, so a PDF save there would write through the
    // link into the database.
    fs::create_symlink("Data.dll", "report.pdf");
    // The database bytes before any save, compared after each attempt.
    const std::string database = ziptest::ReadBytes("Data.dll");
    // As if the user confirmed the overwrite the dialog asks about.
    const auto chooseExisting = [](const QString& path) -> DialogAnswer {
        // On a QFileDialog, turns off the overwrite question first, so an existing file is taken
        // at once. Any other dialog goes to ChooseFile unchanged.
        return [path](QWidget* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->setOption(QFileDialog::DontConfirmOverwrite);
            ChooseFile(path)(dialog);
        };
    };
    struct Case {
        int button;
        const char* target;
    };
    // HTML and ZIP aim at the database file itself; PDF aims at the link to it.
    for (const Case& c : {Case{CChildReport::kSaveHtmlId, "Data.dll"}, Case{CChildReport::kSaveZipId, "Data.dll"},
                          Case{CChildReport::kSavePdfId, "report.pdf"}}) {
        SCOPED_TRACE(c.button);
        const QString target = QString::fromStdString((folder.Path() / c.target).string());
        const QStringList dialogs =
            AnswerDialogs([&] { Button(page, c.button)->click(); }, {chooseExisting(target)});
        EXPECT_EQ(dialogs, QStringList{QStringLiteral("FileDialog")});
        // Exactly one message, the string-table entry 61294.
        EXPECT_EQ(PagesFolder::Messages(), std::vector<std::string>{res::LoadString(61294)});
        EXPECT_TRUE(ziptest::ReadBytes("Data.dll") == database) << "the database was written over";
    }
    // The link itself must not have been replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink("report.pdf"));
}

TEST(ReportSaveDialog, PdfPathsEndInPdf)
{
    const struct {
        const char* chosen;
        const char* used;
    } cases[] = {
        {"/tmp/a.pdf", "/tmp/a.pdf"},       {"/tmp/a.PDF", "/tmp/a.PDF"},   {"/tmp/a.Pdf", "/tmp/a.Pdf"},
        {"/tmp/a.pdfx", "/tmp/a.pdfx.pdf"}, {"/tmp/a", "/tmp/a.pdf"},       {"/tmp/a.txt", "/tmp/a.txt.pdf"},
        {"pdf", "pdf.pdf"},                 {"/tmp/レポート", "/tmp/レポート.pdf"},
    };
    // A ".pdf" extension is kept in any letter case; every other name gets ".pdf" appended. So
    // ".pdfx" and ".txt" stay and gain ".pdf", and a bare "pdf" with no dot becomes "pdf.pdf".
    for (const auto& c : cases)
        EXPECT_EQ(WithPdfExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.used)) << c.chosen;
}

} // namespace
