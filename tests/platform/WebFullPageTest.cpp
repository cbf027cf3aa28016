/*
 * Tests the full-page report dialog as a user meets it: it opens maximised on its address, its
 * command buttons carry their captions above the browser, and each command's button opens its own
 * modal dialog. DialogOpenedBy closes those dialogs from a timer that runs inside the modal loop
 * the click starts, so no test waits on a dialog for input.
 */
#include "app/reports/CFullPage.h"
#include "platform/ui/Controls.h"
#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>

namespace {

TEST(FullPage, OpensMaximisedOnTheAddressWithTheBrowserBelowTheButtons)
{
    WebFolder folder;
    const QString file = folder.writePage(QStringLiteral("ResultAll.htm"), QStringLiteral("<p>all reports</p>"));
    CFullPage page;
    page.m_url = QUrl::fromLocalFile(file);
    page.open();
    EXPECT_TRUE(page.windowState() & Qt::WindowMaximized);
    ASSERT_TRUE(page.m_browser.Browser().waitForLoad());
    EXPECT_EQ(page.m_browser.GetLocationURL(), page.m_url);
    EXPECT_EQ(ui::FindControl<CExplorer>(&page, 1128), &page.m_browser);

    // Control ids paired with the caption each button must show; the button with id 2 closes the
    // page.
    const char* captions[][2] = {{"1129", "印刷(&P)"}, {"1130", "プレビュー"}, {"1131", "保存(&S)"},
                                 {"1132", "ページ設定"}, {"2", "閉じる(&E)"}};
    for (const auto& [id, caption] : captions) {
        auto* button = ui::FindControl<QPushButton>(&page, QString::fromLatin1(id).toInt());
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
        // bottom() is the last pixel row inside the button, so every button lies in the 36-pixel
        // band above the browser.
        EXPECT_LT(button->geometry().bottom(), 36) << id;
    }

    page.setWindowState(Qt::WindowNoState);
    page.resize(700, 500);
    // Out of the maximised state the browser fills the rest of the page: a 700 by 500 page gives
    // it 0,36 with height 500 − 36 = 464.
    EXPECT_EQ(page.m_browser.geometry(), QRect(0, 36, 700, 464));

    ui::FindControl<QPushButton>(&page, 2)->click();
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.result(), QDialog::Rejected);
}

TEST(FullPage, AnEmptyAddressLeavesTheBrowserEmpty)
{
    WebApp();
    CFullPage page;
    page.open();
    EXPECT_TRUE(page.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(page.m_browser.Browser().isLoading());
    EXPECT_TRUE(page.m_browser.GetLocationURL().isEmpty());
    page.reject();
}

// The modal dialog a click opens, closed again at once; empty when none opened.
QString DialogOpenedBy(QPushButton* button)
{
    QString seen;
    QTimer poll;
    // The timer fires every 20 ms while click() runs the dialog's own event loop; the page is
    // modal too, so it is skipped, and only a dialog on top of it is recorded by class name and
    // rejected, which lets click() return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || qobject_cast<CFullPage*>(dialog))
            return;
        seen = QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
    poll.start(20);
    // After 15 s, a dialog that was never seen leaves "(timed out)" as the result, and a modal
    // still open other than the page is closed.
    QTimer::singleShot(15000, [&] {
        if (seen.isEmpty())
            seen = QStringLiteral("(timed out)");
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !qobject_cast<CFullPage*>(modal))
            modal->close();
    });
    button->click();
    return seen;
}

TEST(FullPage, EveryCommandGoesThroughItsDialog)
{
    WebFolder folder;
    const QString file = folder.writePage(QStringLiteral("Result02.htm"), QStringLiteral("<p>one report</p>"));
    CFullPage page;
    page.m_url = QUrl::fromLocalFile(file);
    page.open();
    ASSERT_TRUE(page.m_browser.Browser().waitForLoad());

    const struct {
        int id;
        const char* dialog;
    } commands[] = {{1129, "QPrintDialog"}, {1130, "QPrintPreviewDialog"}, {1131, "FileDialog"}, {1132, "QPageSetupDialog"}};
    for (const auto& command : commands) {
        auto* button = ui::FindControl<QPushButton>(&page, command.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(DialogOpenedBy(button), QString::fromLatin1(command.dialog)) << command.id;
    }
    // Nothing was written behind the user's back.
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files),
              (QStringList{QStringLiteral("Result02.htm")}));
    page.reject();
}

} // namespace
