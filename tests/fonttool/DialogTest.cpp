// corvelle-dialog, the message box of Corvelle started from the desktop.
#include "fonttool/dialog/MessageDialog.h"
#include "fonttool/dialog/MessageRequest.h"
#include "tests/shell/QtApp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <optional>

namespace {

using corvelle::dialog::MessageDialog;
using corvelle::dialog::MessageRequest;

// Runs `act` on the box once it is shown, and gives what Ask returned.
int AskAndAnswer(MessageDialog& box, const std::function<void(QMessageBox&)>& act)
{
    // The timer polls every 10 ms from inside the event loop that Ask runs, so `act` fires only
    // once the box is really on screen; stopping the timer before acting keeps `act` to a single
    // run.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (box.isVisible()) {
            timer.stop();
            act(box);
        }
    });
    timer.start();
    // Ask blocks until the box closes, and only the timer started above can close it, so an `act`
    // that leaves the box open keeps this call from returning.
    return box.Ask();
}

// Taking the vector by value lets each test pass a brace list of string literals directly.
std::optional<MessageRequest> Parse(std::vector<std::string> args) { return MessageRequest::Parse(args); }

TEST(CorvelleDialog, ReadsTheRequestCorvelleSends)
{
    // Every option here takes its plain choice (information, ok, en, no --sound), so all four
    // flags must stay false; the next request picks the other choice of each and expects all four
    // true.
    const auto done = Parse({"--caption", "Corvelle - Change PDF's type1 font to CID font", "--text", "All done.",
                             "--icon", "information", "--buttons", "ok", "--language", "en"});
    ASSERT_TRUE(done);
    EXPECT_EQ(done->caption, QStringLiteral("Corvelle - Change PDF's type1 font to CID font"));
    EXPECT_EQ(done->text, QStringLiteral("All done."));
    EXPECT_FALSE(done->error || done->retryCancel || done->japanese || done->sound);

    const auto question = Parse({"--caption", "Corvelle - PDFのフォントを差し替えます", "--text",
                                 "差し替えられるフォントが見つかりませんでした。\n既に処理済みか、対象外のファイルです。",
                                 "--icon", "error", "--buttons", "retry-cancel", "--language", "ja", "--sound"});
    ASSERT_TRUE(question);
    EXPECT_EQ(question->caption, QStringLiteral("Corvelle - PDFのフォントを差し替えます"));
    EXPECT_EQ(question->text, QStringLiteral("差し替えられるフォントが見つかりませんでした。\n既に処理済みか、対象外のファイルです。"));
    EXPECT_TRUE(question->error && question->retryCancel && question->japanese && question->sound);

    // Each list either lacks --caption or --text, ends on an option with no value, gives a value
    // outside the accepted ones, or carries a stray positional argument; the streamed size tells
    // which case failed.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"--caption", "c"},
        {"--text", "t"},
        {"--caption", "c", "--text"},
        {"--caption", "c", "--text", "t", "--icon", "warning"},
        {"--caption", "c", "--text", "t", "--buttons", "yes-no"},
        {"--caption", "c", "--text", "t", "--language", "de"},
        {"--caption", "c", "--text", "t", "report.pdf"},
    };
    for (const auto& args : refused)
        EXPECT_FALSE(MessageRequest::Parse(args)) << args.size();
}

TEST(CorvelleDialog, ShowsTheMessageAndExitsWithThePressedButton)
{
    TestApp();
    // Only caption and text are set, so the box must fall back to an Information icon and a single
    // OK button.
    MessageRequest request;
    request.caption = QStringLiteral("Corvelle - Change PDF's type1 font to CID font");
    request.text = QStringLiteral("No font found to change.\nThe file has already been processed or unrelated.");
    {
        MessageDialog box(request);
        const int pressed = AskAndAnswer(box, [](QMessageBox& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Corvelle - Change PDF's type1 font to CID font"));
            EXPECT_EQ(shown.text(), QStringLiteral("No font found to change.\nThe file has already been processed or unrelated."));
            // Plain text keeps the "\n" in the message a line break and shows any markup-like
            // characters as written.
            EXPECT_EQ(shown.textFormat(), Qt::PlainText);
            EXPECT_EQ(shown.icon(), QMessageBox::Information);
            ASSERT_EQ(shown.buttons().size(), 1);
            EXPECT_EQ(shown.buttons()[0]->text(), QStringLiteral("OK"));
            shown.buttons()[0]->click();
        });
        // Pressing OK makes Ask return 1, the exit code the driver reads as OK.
        EXPECT_EQ(pressed, 1);
    }

    // The open question: 4 for Retry, 2 for Cancel, also by Esc or closing the box.
    request.error = true;
    request.retryCancel = true;
    const struct {
        const char* what;
        std::function<void(QMessageBox&)> act;
        int code;
    } answers[] = {
        {"Retry", [](QMessageBox& b) { b.button(QMessageBox::Retry)->click(); }, 4},
        {"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, 4},
        {"Cancel", [](QMessageBox& b) { b.button(QMessageBox::Cancel)->click(); }, 2},
        {"Esc", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, 2},
        {"closed", [](QMessageBox& b) { b.close(); }, 2},
    };
    for (const auto& answer : answers) {
        // Each answer closes its box, so every case needs a fresh one.
        MessageDialog box(request);
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::Retry));
        EXPECT_EQ(AskAndAnswer(box, answer.act), answer.code) << answer.what;
    }
}

TEST(CorvelleDialog, TheBoxIsWideEnoughForItsWholeCaption)
{
    // Both captions over the shortest texts: the title bar holds the caption
    // beside the window's icon and buttons.
    TestApp();
    const struct {
        const char* caption;
        const char* text;
    } boxes[] = {
        {"Corvelle - PDFのフォントを差し替えます", "終了しました。"},
        {"Corvelle - Change PDF's type1 font to CID font", "All done."},
    };
    // The caption must fit in the title font with 120 pixels to spare; for a caption 300 pixels
    // wide the box must be at least 420 wide.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    for (const auto& shown : boxes) {
        MessageRequest request;
        request.caption = QString::fromUtf8(shown.caption);
        request.text = QString::fromUtf8(shown.text);
        MessageDialog box(request);
        int width = 0;
        AskAndAnswer(box, [&](QMessageBox& b) {
            // The width is read while the box is shown, before OK closes it.
            width = b.width();
            b.buttons()[0]->click();
        });
        EXPECT_GE(width, title.horizontalAdvance(request.caption) + 120) << shown.caption;
    }
}

TEST(CorvelleDialog, QtsOwnButtonsAreJapaneseWhenAsked)
{
    TestApp();
    QTranslator english;
    // English needs no catalog, so false is expected; Japanese must load Qt's own translations,
    // and the streamed text names the package that provides them.
    EXPECT_FALSE(MessageDialog::LoadTranslation(english, false));
    QTranslator japanese;
    ASSERT_TRUE(MessageDialog::LoadTranslation(japanese, true)) << "qt6-translations-l10n not installed";
    QApplication::installTranslator(&japanese);
    MessageRequest request;
    request.caption = QStringLiteral("Corvelle - PDFのフォントを差し替えます");
    request.text = QStringLiteral("ファイルを開けませんでした。再試行しますか？");
    request.retryCancel = true;
    MessageDialog question(request);
    // The texts are read while the Japanese translator is installed, and it is removed before the
    // checks so later tests see English buttons.
    const QString retry = question.button(QMessageBox::Retry)->text();
    const QString cancel = question.button(QMessageBox::Cancel)->text();
    QApplication::removeTranslator(&japanese);
    EXPECT_TRUE(retry.contains(QStringLiteral("再試行"))) << retry.toStdString();
    EXPECT_TRUE(cancel.contains(QStringLiteral("キャンセル"))) << cancel.toStdString();
}

TEST(CorvelleDialog, TheProgramRefusesWhatItDoesNotUnderstand)
{
    TestApp();
    // The real binary is run with no arguments, with a caption but no text, and with an unknown
    // option; each must exit normally with 64 and print the usage line.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("--caption"), QStringLiteral("c")},
                                    QStringList{QStringLiteral("--dialogs"), QStringLiteral("report.pdf")}}) {
        QProcess helper;
        helper.start(QStringLiteral(CORVELLE_DIALOG_BINARY), args);
        // The 30 second bound turns a box shown by mistake into a failure instead of a hang.
        ASSERT_TRUE(helper.waitForFinished(30000));
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), 64) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(helper.readAllStandardError().startsWith("usage: corvelle-dialog --caption"));
    }
}

} // namespace
