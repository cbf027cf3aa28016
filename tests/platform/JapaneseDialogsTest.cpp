/*
 * Checks that, once the Japanese translations are installed, Qt's file, print, page setup and
 * print preview dialogs and the program's own FileDialog show no English. Each dialog is opened
 * modally with exec(), and a zero-delay timer queued beforehand runs inside that modal loop, reads
 * the texts and rejects the dialog so exec() returns. English() keeps every text that holds a run
 * of three or more Latin letters, so an empty result means nothing untranslated was found.
 */
#include "platform/ui/FileDialog.h"
#include "platform/ui/Translations.h"
#include "tests/shell/QtApp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The texts a dialog shows: its title, its buttons, labels and group titles.
QStringList ShownTexts(QDialog& dialog)
{
    // The title goes first, so value(0) is the title; hidden buttons, labels and groups are left
    // out.
    QStringList texts{dialog.windowTitle()};
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&dialog) && !button->text().isEmpty())
            texts << button->text();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisibleTo(&dialog) && !label->text().isEmpty())
            texts << label->text();
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (group->isVisibleTo(&dialog) && !group->title().isEmpty())
            texts << group->title();
    return texts;
}

// Opens the dialog, reads what it shows and closes it.
QStringList TextsOf(QDialog& dialog)
{
    QStringList texts;
    // The timer fires only once exec() has started its event loop and shown the dialog; reject()
    // then ends exec(). Capturing by reference holds because exec() blocks until the lambda has
    // run.
    QTimer::singleShot(0, &dialog, [&] {
        texts = ShownTexts(dialog);
        dialog.reject();
    });
    dialog.exec();
    return texts;
}

// The texts that hold an English word; names such as "PDF" and "OK" are no words.
QStringList English(const QStringList& texts)
{
    // Three letters, so two-letter marks such as "OK" pass; static, so the pattern is built once.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    QStringList english;
    for (QString text : texts) {
        // "PDF" is removed first because it would match on its own; in "Save PDF" the word "Save"
        // still matches.
        text.remove(QStringLiteral("PDF"));
        if (text.contains(word))
            english << text;
    }
    return english;
}

class JapaneseDialogs : public ::testing::Test {
protected:
    // TestApp() runs before any widget is made, and the test stops at once if the Japanese
    // translations fail to install.
    void SetUp() override
    {
        TestApp();
        ASSERT_TRUE(ui::InstallJapanese());
    }
};

TEST_F(JapaneseDialogs, FileDialogsSpeakJapanese)
{
    // Without a title of their own, as the backup and restore ask for a file.
    QFileDialog save;
    // Not native, so the dialog is made of Qt widgets that findChildren can reach.
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    // No title is set, so the title checked is the one the dialog supplies for save mode.
    const QStringList saving = TextsOf(save);
    EXPECT_EQ(English(saving), QStringList());
    EXPECT_EQ(saving.value(0), QStringLiteral("名前を付けて保存"));
    EXPECT_TRUE(saving.contains(QStringLiteral("保存(&S)"))) << saving.join(u'|').toStdString();
    EXPECT_TRUE(saving.contains(QStringLiteral("キャンセル"))) << saving.join(u'|').toStdString();
    EXPECT_TRUE(saving.contains(QStringLiteral("ファイル名(&N):"))) << saving.join(u'|').toStdString();

    QFileDialog open;
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setFileMode(QFileDialog::ExistingFile);
    const QStringList opening = TextsOf(open);
    EXPECT_EQ(English(opening), QStringList());
    EXPECT_EQ(opening.value(0), QStringLiteral("開く"));
    EXPECT_TRUE(opening.contains(QStringLiteral("開く(&O)"))) << opening.join(u'|').toStdString();
}

TEST_F(JapaneseDialogs, TheProgramsFileDialogShowsItsPlacesWholeAndKindsInJapanese)
{
    QTemporaryDir folder;
    // The program's own dialog, given its own title.
    FileDialog dialog(nullptr, QStringLiteral("レポートの保存先"));
    dialog.setDirectory(folder.path());
    EXPECT_EQ(dialog.viewMode(), QFileDialog::List);
    // As narrow as the operator may have left it the last time.
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({30, 500});
    int needed = 0, room = 0;
    QTimer::singleShot(0, &dialog, [&] {
        if (auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
            // Read inside the modal loop because widths exist only after layout; if no sidebar is
            // found, needed stays 0 and the first check fails.
            needed = sidebar->sizeHintForColumn(0);
            room = sidebar->viewport()->width();
        }
        dialog.reject();
    });
    dialog.exec();
    EXPECT_GT(needed, 0);
    EXPECT_GE(room, needed);
    // The kinds the details view names.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("フォルダ"));
}

// Every text a dialog holds, on pages not shown yet too: buttons, labels,
// group and tab titles, and their tips.
QStringList AllTexts(QWidget& dialog)
{
    // Unlike ShownTexts, every descendant counts whether visible or not, and each widget's tool
    // tip is taken as well.
    QStringList texts{dialog.windowTitle()};
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        texts << widget->toolTip();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            texts << group->title();
        else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
    }
    // Most widgets have no tool tip, so empty texts are dropped.
    texts.removeAll(QString());
    return texts;
}

TEST_F(JapaneseDialogs, PrintDialogsSpeakJapanese)
{
    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList printing = TextsOf(print);
    EXPECT_EQ(English(printing), QStringList());
    EXPECT_TRUE(printing.contains(QStringLiteral("印刷(&P)"))) << printing.join(u'|').toStdString();
    EXPECT_TRUE(printing.contains(QStringLiteral("キャンセル"))) << printing.join(u'|').toStdString();
    // The copies and options tabs, and the printer properties behind their button.
    const QStringList options = AllTexts(print);
    // Joined into one string so a failure prints the English texts found.
    EXPECT_EQ(English(options).join(u'|').toStdString(), "");
    for (const char* text : {"ページ指定", "両面印刷", "なし", "長辺綴じ", "短辺綴じ"})
        EXPECT_TRUE(options.contains(QString::fromUtf8(text))) << text << " " << options.join(u'|').toStdString();
    QStringList properties;
    // The outer timer queues the inner one before clicking, because click() blocks while the
    // properties dialog runs its own modal loop. The inner timer fires inside that nested loop,
    // reads and rejects the properties dialog, then rejects the print dialog. If no properties
    // button exists, properties stays empty and the check for its text fails.
    QTimer::singleShot(0, &print, [&] {
        QTimer::singleShot(0, &print, [&] {
            // Guards against the print dialog itself being the active modal widget when no
            // properties dialog has opened.
            if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget()); shown && shown != &print) {
                properties = AllTexts(*shown);
                shown->reject();
            }
            print.reject();
        });
        if (auto* button = print.findChild<QAbstractButton*>(QStringLiteral("properties")))
            button->click();
    });
    print.exec();
    EXPECT_EQ(English(properties).join(u'|').toStdString(), "");
    EXPECT_TRUE(properties.contains(QStringLiteral("詳細設定"))) << properties.join(u'|').toStdString();

    QPageSetupDialog setup(&printer);
    const QStringList setting = TextsOf(setup);
    EXPECT_EQ(English(setting), QStringList());
    EXPECT_EQ(setting.value(0), QStringLiteral("ページ設定"));
    EXPECT_TRUE(setting.contains(QStringLiteral("キャンセル"))) << setting.join(u'|').toStdString();
    EXPECT_TRUE(setting.contains(QStringLiteral("余白"))) << setting.join(u'|').toStdString();
    // Texts on hidden parts of the page setup dialog are checked too.
    EXPECT_EQ(English(AllTexts(setup)).join(u'|').toStdString(), "");

    QPrintPreviewDialog preview(&printer);
    const QStringList previewing = TextsOf(preview);
    EXPECT_EQ(English(previewing), QStringList());
    EXPECT_EQ(previewing.value(0), QStringLiteral("印刷のプレビュー"));
}

} // namespace
