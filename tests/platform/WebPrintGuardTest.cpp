/*
 * Prints a loaded page to files named after the register and its database companions, both from
 * the print dialog and from the preview's print button. For each name it checks what was refused,
 * what was written and what stayed untouched. The test makes the folder its current directory,
 * creates the register and protects it as the program does, then drives each modal dialog through
 * WhenModal callbacks.
 */
#include "app/shell/DatabaseBackup.h"
#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"
#include "tests/platform/WebTestSupport.h"
#include "tests/shell/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include <cstdlib>
#include <filesystem>

namespace {

// In the print dialog: print to the file `target`.
void PrintToFile(QDialog* dialog, const QString& target)
{
    // When the modal that appeared is not a print dialog, its class name is shown, and only this
    // helper ends.
    auto* printDialog = qobject_cast<QPrintDialog*>(dialog);
    ASSERT_NE(printDialog, nullptr) << dialog->metaObject()->className();
    // The output file field is found by its object name and is given the full target path before
    // the dialog is accepted.
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    file->setText(target);
    dialog->accept();
}

// The preview's own print button, which opens the print dialog.
QAction* PreviewPrintAction(QDialog* preview)
{
    // The text is compared with the translated "Print", so the button is found in whatever
    // language is loaded; nullptr when no action matches.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview->findChildren<QAction*>()) {
        if (action->text() == print)
            return action;
    }
    return nullptr;
}

} // namespace

// Printing to a file, from the print dialog or from the preview's print
// button, never writes over the register or a file the database engine
// keeps beside it, whatever name reaches them; another file is printed to.
TEST(WebPrintGuard, PrintingToAFileRefusesTheRegistersFiles)
{
    ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1); // no printer: the dialog prints to a file
    WebFolder folder;
    const QString page = folder.writePage(QStringLiteral("page.htm"),
                                          QStringLiteral("<html><body><p>健康レポート</p></body></html>"));
    const std::filesystem::path previous = std::filesystem::current_path();
    // From here on, relative names such as Data.dll and latest.pdf resolve in the folder; the
    // previous directory is restored at the end.
    std::filesystem::current_path(QFile::encodeName(folder.path(QString())).toStdString());
    {
        QFile database(QStringLiteral("Data.dll"));
        ASSERT_TRUE(database.open(QIODevice::WriteOnly));
        database.write("the register");
    }
    ProtectDatabaseFromSaves(); // as the program does at start
    // latest.pdf becomes a symbolic link to Data.dll-journal, which does not exist yet, so
    // printing through the link would create the journal.
    ASSERT_TRUE(QFile::link(QStringLiteral("Data.dll-journal"), QStringLiteral("latest.pdf")));
    base::TakeRecordedMessages();

    web::Browser browser;
    browser.navigateFile(page);
    ASSERT_TRUE(browser.waitForLoad());
    const struct {
        const char* target;
        bool refused;
    } cases[] = {
        {"Data.dll", true}, {"Data.dll-wal", true}, {"latest.pdf", true}, {"report.pdf", false},
    };
    // A refused case must record exactly this one message, and an accepted case none.
    const std::string refusal = res::LoadString(61294);
    for (const bool fromPreview : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.target) + (fromPreview ? " from the preview" : " from the print dialog"));
            const QString target = folder.path(QString::fromUtf8(c.target));
            // report.pdf is removed before each case, so its check below sees only what this case
            // printed.
            QFile::remove(folder.path(QStringLiteral("report.pdf")));
            if (fromPreview) {
                WhenModal([&](QDialog* preview) {
                    QAction* print = PreviewPrintAction(preview);
                    if (!print) {
                        ADD_FAILURE() << "the preview has no print button";
                        preview->reject();
                        return;
                    }
                    // The print dialog that the preview's button opens is handled by a nested
                    // callback, set up before the button is triggered.
                    WhenModal([&](QDialog* dialog) { PrintToFile(dialog, target); }, preview);
                    print->trigger();
                    // Rejecting a preview that is still open ends printPreview, so the loop can go
                    // on.
                    if (preview->isVisible())
                        preview->reject();
                });
                browser.printPreview(nullptr);
            } else {
                WhenModal([&](QDialog* dialog) { PrintToFile(dialog, target); });
                browser.print(nullptr);
            }
            std::vector<std::string> shown;
            for (const auto& m : base::TakeRecordedMessages())
                shown.push_back(m.text);
            EXPECT_EQ(shown, c.refused ? std::vector<std::string>{refusal} : std::vector<std::string>{});
            QFile database(QStringLiteral("Data.dll"));
            ASSERT_TRUE(database.open(QIODevice::ReadOnly));
            // The register keeps its content, whichever name was refused.
            EXPECT_EQ(database.readAll(), QByteArray("the register"));
            // Neither companion may appear, including the journal that the latest.pdf link points
            // to.
            for (const char* other : {"Data.dll-wal", "Data.dll-journal"})
                EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(other))) << other;
            QFile printed(folder.path(QStringLiteral("report.pdf")));
            // report.pdf holds a PDF header exactly when the case was not refused.
            EXPECT_EQ(printed.open(QIODevice::ReadOnly) && printed.read(5) == "%PDF-", !c.refused);
        }
    }
    // The link itself survives: no case replaced it with a printed file.
    EXPECT_TRUE(QFileInfo(QStringLiteral("latest.pdf")).isSymLink());
    std::filesystem::current_path(previous);
    ::unsetenv("CUPS_SERVER");
}
