#include "platform/ui/Controls.h"
#include "platform/ui/LinedTreeWidget.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/OpenAddress.h"
#include "platform/ui/Resources.h"
#include "tests/shell/QtApp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <atomic>
#include <thread>

namespace {

struct SeenBox {
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    bool onGuiThread = false;
    bool selectable = false;
    int width = 0;
    QWindow* transientFor = nullptr; // the window the box is kept above
};

// Answers the next message box with `button` and tells what it looked like.
void AnswerNextBox(QMessageBox::StandardButton button, SeenBox& seen)
{
    auto* timer = new QTimer(&TestApp());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        seen.onGuiThread = box->thread() == TestApp().thread();
        seen.selectable = box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        seen.width = box->width();
        seen.transientFor = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        box->button(button)->click();
        timer->deleteLater();
    });
    timer->start(10);
}

// Asks over a modal dialog that is deleted while the box is open; the answer.
// A box that outlived its owner is answered with `button`, not waited for.
int AskWhileTheOwnerGoes(const char* text, unsigned flags, QMessageBox::StandardButton button)
{
    auto* owner = new QDialog;
    owner->setModal(true);
    owner->show();
    QTimer::singleShot(50, owner, [owner] { delete owner; });
    QTimer leftBehind;
    leftBehind.setSingleShot(true);
    QObject::connect(&leftBehind, &QTimer::timeout, [button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(button)->click();
    });
    leftBehind.start(2000);
    return base::ShowMessage(text, "", flags);
}

class MessageHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        ui::InstallMessageHandler();
    }
    void TearDown() override { ui::UninstallMessageHandler(); }
};

TEST_F(MessageHandler, ShowsABoxOnTheGuiThreadAndReturnsTheAnswer)
{
    SeenBox seen;
    AnswerNextBox(QMessageBox::No, seen);
    const int answer = base::ShowMessage("削除しますか:<<山田>>?\r\n(注)", "質問", base::MbYesNo | base::MbIconQuestion);
    EXPECT_EQ(answer, base::IdNo);
    EXPECT_EQ(seen.title, QStringLiteral("質問"));
    EXPECT_EQ(seen.text, QStringLiteral("削除しますか:<<山田>>?\n(注)"));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("はい(&Y)")));
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("いいえ(&N)")));
    EXPECT_TRUE(seen.selectable);
}

TEST_F(MessageHandler, ABoxIsWideEnoughForItsWholeCaption)
{
    // A short text under a long caption: the title bar holds the caption
    // beside the window's icon and buttons.
    const QString caption = QStringLiteral("ページヘッダー並びにフッターの設定");
    SeenBox seen;
    AnswerNextBox(QMessageBox::Ok, seen);
    base::ShowMessage("完了!", caption.toStdString(), base::MbIconInformation);
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    EXPECT_GE(seen.width, title.horizontalAdvance(caption) + 120);
}

TEST_F(MessageHandler, AnAddressNoProgramTakesIsShownToBeCopied)
{
    QList<QUrl> asked;
    bool answer = false;
    ui::SetAddressOpener([&](const QUrl& url) {
        asked << url;
        return answer;
    });
    const QUrl mail(QStringLiteral("mailto:hanako@example.jp?subject=Tolvaro"));

    // Handed over: nothing is shown (recorded, with the boxes off for a moment).
    ui::UninstallMessageHandler();
    base::TakeRecordedMessages();
    answer = true;
    EXPECT_TRUE(ui::OpenAddress(mail));
    EXPECT_EQ(asked, QList<QUrl>{mail});
    EXPECT_TRUE(base::TakeRecordedMessages().empty());
    ui::InstallMessageHandler();

    answer = false;
    SeenBox seen;
    AnswerNextBox(QMessageBox::Ok, seen);
    EXPECT_FALSE(ui::OpenAddress(mail));
    ui::SetAddressOpener({});
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(seen.title, QStringLiteral("エラー"));
    EXPECT_TRUE(seen.text.endsWith(QStringLiteral("\n\nmailto:hanako@example.jp?subject=Tolvaro"))) << seen.text.toStdString();
    EXPECT_TRUE(seen.selectable);
}

TEST_F(MessageHandler, AWorkerWaitsForTheAnswerGivenOnTheGuiThread)
{
    SeenBox seen;
    AnswerNextBox(QMessageBox::Yes, seen);
    std::atomic<int> answer{0};
    QEventLoop loop;
    std::thread worker([&] {
        answer = ui::MessageBoxById(57344, 0, base::MbYesNo);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    EXPECT_EQ(answer.load(), base::IdYes);
    EXPECT_TRUE(seen.onGuiThread);
    EXPECT_EQ(seen.title, QStringLiteral("エラー")); // no caption given
    EXPECT_EQ(seen.text, QStringLiteral("エラー"));
}

TEST_F(MessageHandler, ABoxIsKeptAboveTheDialogThatHoldsTheInput)
{
    // The main window and over it a modal editor made without a parent, as
    // the program's editors are; the focus has gone to another program, so
    // none of ours is the active window.
    QWidget main;
    main.show();
    QDialog editor;
    editor.setModal(true);
    editor.show();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(nullptr);

    // From the GUI thread and from a worker alike, the box belongs to the editor.
    for (const bool fromWorker : {false, true}) {
        SeenBox seen;
        AnswerNextBox(QMessageBox::Ok, seen);
        if (fromWorker) {
            QEventLoop loop;
            std::thread worker([&] {
                base::ShowMessage("生年月日がエラー(1歳未満は受験不可)!");
                QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
            });
            loop.exec();
            worker.join();
        } else {
            base::ShowMessage("生年月日がエラー(1歳未満は受験不可)!");
        }
        EXPECT_EQ(seen.transientFor, editor.windowHandle()) << (fromWorker ? "worker" : "GUI thread");
    }

    // With no dialog open it belongs to the main window.
    editor.hide();
    QApplication::setActiveWindow(nullptr);
    SeenBox seen;
    AnswerNextBox(QMessageBox::Ok, seen);
    base::ShowMessage("完了!");
    EXPECT_EQ(seen.transientFor, main.windowHandle());

    // An owner deleted while its box is open takes the box along: the
    // question counts as cancelled.
    EXPECT_EQ(AskWhileTheOwnerGoes("再試行しますか?", base::MbRetryCancel, QMessageBox::Retry), base::IdCancel);
}

// A box that goes away without a button pressed never agrees: the
// application told to quit with the box open ends every event loop, the box's
// among them; an owner deleted takes its box along.
TEST_F(MessageHandler, AQuestionThatGoesAwayUnansweredIsNeverAYes)
{
    const struct {
        unsigned flags;
        int answer;
    } cases[] = {
        {base::MbYesNo, base::IdNo},
        {base::MbYesNoCancel, base::IdCancel},
        {base::MbOkCancel, base::IdCancel},
        {base::MbOk, base::IdOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        int answer = 0;
        QTimer::singleShot(0, [&] { answer = base::ShowMessage("削除しますか?", "質問", c.flags | base::MbIconQuestion); });
        QTimer quit;
        QObject::connect(&quit, &QTimer::timeout, [] {
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QCoreApplication::exit(0);
        });
        quit.start(10);
        QCoreApplication::exec();
        EXPECT_EQ(answer, c.answer);
    }

    EXPECT_EQ(AskWhileTheOwnerGoes("削除しますか?", base::MbYesNo, QMessageBox::Yes), base::IdNo);
}

TEST(LinedTree, LinesAndBoxesJoinTheItemsAndLongTextsScrollSideways)
{
    TestApp();
    LinedTreeWidget tree;
    tree.resize(160, 240);
    auto* group = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("健診")});
    new QTreeWidgetItem(group, QStringList{QStringLiteral("山田")});
    new QTreeWidgetItem(group, QStringList{QStringLiteral("佐藤")});
    auto* closed = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("閉じた")});
    new QTreeWidgetItem(closed, QStringList{QStringLiteral("中")});
    tree.expandItem(group);
    tree.show();
    const QImage image = tree.viewport()->grab().toImage();
    const QColor ground = image.pixelColor(0, image.height() - 1);
    // Pixels of another colour than the ground on column x between rows y0 and y1.
    auto marks = [&](int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += image.pixelColor(x, y) != ground ? 1 : 0;
        return n;
    };
    const int root = tree.indentation() / 2;
    const int child = root + tree.indentation();
    const QRect first = tree.visualItemRect(group);
    const QRect last = tree.visualItemRect(closed);
    const QRect kid = tree.visualItemRect(group->child(1));
    // The root line runs from the first root's box down past its children to the last root.
    EXPECT_GT(marks(root, first.bottom() + 1, last.top() - 1), 0);
    // The children's line hangs from their group; nothing on it below the last child.
    EXPECT_GT(marks(child, first.bottom() + 1, kid.center().y() - 6), 0);
    EXPECT_EQ(marks(child, kid.center().y() + 2, kid.bottom()), 0);
    // Open and closed boxes differ by the vertical stroke of "+".
    auto middle = [](const QRect& row) { return row.top() + row.height() / 2; };
    EXPECT_EQ(image.pixelColor(root, middle(first)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(root, middle(first) - 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(root, middle(last) - 2), QColor(Qt::black));

    // A text wider than the tree is never cut: the tree scrolls.
    const QString wide = QStringLiteral("37.エキスパート分析レポートとその長い説明");
    auto* long_ = new QTreeWidgetItem(&tree, QStringList{wide});
    QCoreApplication::processEvents();
    EXPECT_GE(tree.visualItemRect(long_).width(), tree.fontMetrics().horizontalAdvance(wide));
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
    // Reaching past the edge, it shows whole as a tooltip; an item in sight has none.
    auto tipAt = [&](QTreeWidgetItem* item) {
        QToolTip::hideText();
        const QPoint at = tree.visualItemRect(item).topLeft() + QPoint(4, 4);
        QHelpEvent help(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(closed), QString());
    EXPECT_EQ(tipAt(long_), wide);
}

TEST(Controls, FoundByNumberDirectChildrenFirst)
{
    TestApp();
    QWidget window;
    auto* inner = new QWidget(&window);
    auto* deep = new QLabel(inner);
    ui::SetControlId(deep, 1011);
    auto* direct = new QPushButton(&window);
    ui::SetControlId(direct, 1011);
    auto* other = new QLabel(inner);
    ui::SetControlId(other, 1032);

    EXPECT_EQ(ui::FindControl<QWidget>(&window, 1011), direct);
    EXPECT_EQ(ui::FindControl<QLabel>(&window, 1032), other);
    EXPECT_EQ(ui::FindControl<QPushButton>(&window, 1032), nullptr); // not a button
    EXPECT_EQ(ui::FindControl<QWidget>(&window, 9999), nullptr);
    EXPECT_EQ(ui::ControlId(other), 1032);
    EXPECT_EQ(ui::ControlId(inner), 0);
}

TEST(Controls, ColourConstantsAreBlueGreenRed)
{
    EXPECT_EQ(ui::FromColorref(0xFFB684), QColor(132, 182, 255));
    EXPECT_EQ(ui::FromColorref(0x333333), QColor(51, 51, 51));
}

TEST(Resources, LoadedByIdAndMissingOnesAreNull)
{
    TestApp();
    EXPECT_FALSE(ui::LoadBitmap(117).isNull()); // home picture
    EXPECT_EQ(ui::LoadBitmap(275).size(), QSize(95, 95));
    EXPECT_TRUE(ui::LoadBitmap(0).isNull());
    EXPECT_TRUE(ui::LoadBitmap(99999).isNull());
    EXPECT_FALSE(ui::LoadPng(108).isNull()); // splash
    EXPECT_FALSE(ui::LoadIcon(106).isNull());
    EXPECT_TRUE(ui::LoadIcon(0).isNull());
    EXPECT_TRUE(QFile::exists(ui::GifPath(148)));
    EXPECT_TRUE(QFile::exists(ui::WaveUrl(147).toString().mid(3))); // "qrc:/art/..." as ":/art/..."
    EXPECT_EQ(ui::LoadText(57665), QStringLiteral("システムを終了しますか?"));
}

} // namespace
