/*
 * Drives the examinee list page and its record tab as a user would, over a register that
 * RegisterTest helpers fill. Clicks are sent as mouse events to view viewports. Modal dialogs are
 * answered by WhenModal callbacks, which are registered before the button that opens them. Message
 * boxes are answered through base::SetRecordedAnswer and read back with Messages or
 * TakeRecordedMessages. Controls are reached by numeric id through ui::FindControl. Most tests
 * call FillRegister and select a tree item, then compare tree text, label values, record rows and
 * database rows.
 */
#include "app/reports/CProgress.h"
#include "app/shell/CChildList.h"
#include "app/shell/CEditClient.h"
#include "app/shell/CEditGroup.h"
#include "app/shell/CEditSearch.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/LinedTreeWidget.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"
#include "tests/shell/RegisterSupport.h"
#include "tests/shell/SmallScreen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

namespace {

std::string Text(int id)
{
    return res::LoadString(id);
}

// A mouse click (or double-click) as the user makes it, on a point of a view's viewport.
void ClickAt(QAbstractItemView* view, QPoint p, bool twice = false)
{
    // Item views take mouse input on their viewport, so p is in viewport coordinates. sendEvent is
    // synchronous, so the click's effects are visible once this returns. A double-click repeats
    // the order Qt produces: press, release, double-click, release.
    QWidget* viewport = view->viewport();
    const QPointF local(p), global(viewport->mapToGlobal(p));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
    if (twice) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        QApplication::sendEvent(viewport, &release);
    }
}

// Clicks the centre of the cell's visual rectangle, so the cell must lie in the visible part of
// the list.
void ClickCell(QTableWidget* list, int row, int column)
{
    ClickAt(list, list->visualRect(list->model()->index(row, column)).center());
}

// Shows a CChildList on its own over the test register. The helpers read its tree, its record
// tab's labels and its record list.
class ListPage : public RegisterTest {
protected:
    void SetUp() override
    {
        // Turned off for the test and turned back on in TearDown, so later tests see the default.
        CProgress::SetPacing(false);
        // The page on its own, sized as on a small screen.
        list_ = std::make_unique<CChildList>();
        list_->resize(1280, 700);
        list_->show();
        // Drops the messages shown while the page was built, so each test starts with none.
        Messages();
    }
    void TearDown() override
    {
        // Clears any answer a test set, so a later test does not inherit a Yes or No. The page is
        // destroyed before pacing is restored.
        base::SetRecordedAnswer(0);
        list_.reset();
        CProgress::SetPacing(true);
    }

    CChildList& List() { return *list_; }
    CTabPage1& Record() { return List().m_tabPage1; }
    QTreeWidget* Tree() { return ui::FindControl<QTreeWidget>(&List(), 1011); }
    QTableWidget* Records() { return ui::FindControl<QTableWidget>(&Record(), 1029); }
    QPushButton* Button(int id) { return ui::FindControl<QPushButton>(&List(), id); }
    // Reads the text of a label on the record tab by control id.
    std::string Value(int id) { return ui::FindControl<QLabel>(&Record(), id)->text().toStdString(); }

    // The tree as text: "group=id[examinee=id,...]" per root item.
    std::vector<std::string> TreeText()
    {
        std::vector<std::string> out;
        for (int g = 0; g < Tree()->topLevelItemCount(); ++g) {
            const QTreeWidgetItem* group = Tree()->topLevelItem(g);
            std::string line = group->text(0).toStdString() + "=" + std::to_string(CChildList::ItemData(group)) + "[";
            for (int e = 0; e < group->childCount(); ++e)
                line += (e ? "," : "") + group->child(e)->text(0).toStdString() + "=" +
                        std::to_string(CChildList::ItemData(group->child(e)));
            out.push_back(line + "]");
        }
        return out;
    }
    QTreeWidgetItem* Item(const char* text)
    {
        // Searches groups and examinees alike. A name that is missing or appears twice fails the
        // test, yet the first match or null is still returned.
        const auto items = Tree()->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(items.size(), 1) << text;
        return items.isEmpty() ? nullptr : items.first();
    }
    QTreeWidgetItem* Selected()
    {
        const auto items = Tree()->selectedItems();
        return items.isEmpty() ? nullptr : items.first();
    }
    // Setting the current item drives the page's selection handling, as a click on the item would.
    void Select(const char* text) { Tree()->setCurrentItem(Item(text)); }

    // Column texts of every record row.
    std::vector<std::vector<std::string>> RecordRows()
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < Records()->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < Records()->columnCount(); ++c)
                row.push_back(Records()->item(r, c) ? Records()->item(r, c)->text().toStdString() : "?");
            rows.push_back(row);
        }
        return rows;
    }
    // The first column of each record row. A row that was never touched reads "", a ticked row
    // reads "1" and a row ticked then unticked reads "0".
    std::vector<std::string> Ticks()
    {
        std::vector<std::string> ticks;
        for (const auto& row : RecordRows())
            ticks.push_back(row[0]);
        return ticks;
    }

    // Two groups, the second with two examinees (one female), and three
    // measurements of the man: 1 May, 1 June (with a fraction of a second), 10 June.
    void FillRegister()
    {
        // The page was built before this data existed, so LoadTree at the end is needed for the
        // tree to show it.
        groupA_ = AddGroup("健診A");
        groupB_ = AddGroup("健診B");
        Examinee man;
        man.name = "山田 太郎";
        man_ = AddExaminee(groupB_, man);
        Examinee woman;
        woman.name = "山田 花子";
        woman.male = false;
        // An empty height, so the record tab and the record list show it without a number.
        woman.height = "";
        woman_ = AddExaminee(groupB_, woman);
        meas_[0] = AddMeasurement(man_, db::OleDateFromParts({2025, 5, 1, 8, 0, 0}));
        // 0.6 s past 09:15:29, which the record list must round up to 09:15:30; this measurement
        // also stores the weight 66.5.
        meas_[1] = AddMeasurement(man_, db::OleDateFromParts({2025, 6, 1, 9, 15, 29}) + 0.6 / 86400, "", "66.5");
        meas_[2] = AddMeasurement(man_, db::OleDateFromParts({2025, 6, 10, 10, 0, 0}));
        AddMeasurement(woman_, db::OleDateFromParts({2025, 6, 2, 10, 0, 0}));
        List().LoadTree();
    }

    std::unique_ptr<CChildList> list_;
    int groupA_ = 0, groupB_ = 0, man_ = 0, woman_ = 0;
    int meas_[3] = {};
};

TEST_F(ListPage, TreeHoldsGroupsInOrderWithTheirExamineesAndNothingSelected)
{
    // A group whose GroupID equals an ExamerID comes first in the walk.
    AddGroup("三組", 3);
    // The group 三組 is created with id 3 and the examinee 乙 with ExamerID 3, so a search by id can
    // meet a group and an examinee with the same number.
    AddGroup("四組", 4);
    Examinee a;
    a.name = "甲";
    a.examerId = 5;
    AddExaminee(4, a);
    Examinee b;
    b.name = "乙";
    b.male = false;
    b.examerId = 3;
    AddExaminee(4, b);
    List().LoadTree();

    // The tree is loaded collapsed and with no selection, and an empty group still gets its item.
    EXPECT_EQ(TreeText(), (std::vector<std::string>{"三組=3[]", "四組=4[乙=3,甲=5]"}));
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(Tree()->topLevelItem(1)->isExpanded());
    EXPECT_NE(qobject_cast<LinedTreeWidget*>(Tree()), nullptr); // with lines and buttons
    // QIcon has no equality, so icons are compared as 24×24 images: one icon for a group, one for
    // a man and one for a woman.
    const auto image = [](const QIcon& icon) { return icon.pixmap(24, 24).toImage(); };
    EXPECT_EQ(image(Item("四組")->icon(0)), image(ui::LoadIcon(119)));
    EXPECT_EQ(image(Item("甲")->icon(0)), image(ui::LoadIcon(120)));
    EXPECT_EQ(image(Item("乙")->icon(0)), image(ui::LoadIcon(118)));

    QTreeWidgetItem* first = Tree()->topLevelItem(0);
    // FindExamerItem starts from the first group and matches only examinee items. Id 4 exists only
    // as a group and id 0 matches nothing, so both give null.
    EXPECT_EQ(List().FindExamerItem(first, 3), Item("乙")); // never the group numbered 3
    EXPECT_EQ(List().FindExamerItem(first, 5), Item("甲"));
    EXPECT_EQ(List().FindExamerItem(first, 4), nullptr);
    EXPECT_EQ(List().FindExamerItem(first, 0), nullptr);
}

TEST_F(ListPage, SelectionSwitchesTheButtonsAndTheRecordPage)
{
    FillRegister();
    // Before any selection all seven buttons are enabled.
    for (int id = 1012; id <= 1018; ++id)
        EXPECT_TRUE(Button(id)->isEnabled()) << id; // as built, before any selection

    // An examinee enables 1013 and 1014 and disables 1017 and 1018; selecting a group reverses
    // this and empties the record tab.
    Select("山田 花子");
    EXPECT_TRUE(Button(1013)->isEnabled() && Button(1014)->isEnabled());
    EXPECT_FALSE(Button(1017)->isEnabled() || Button(1018)->isEnabled());
    EXPECT_EQ(Record().m_nExamerID, woman_);
    EXPECT_EQ(Value(1034), "山田 花子");
    EXPECT_EQ(Value(1041), "女性");
    EXPECT_EQ(Value(1035), "1995/01/01");
    EXPECT_EQ(Value(1042), ""); // no height: no unit either
    EXPECT_EQ(Value(1036), "65 kg");

    Select("山田 太郎");
    EXPECT_EQ(Value(1041), "男性");
    EXPECT_EQ(Value(1042), "170 cm");
    EXPECT_EQ(Records()->rowCount(), 3);

    Select("健診B");
    EXPECT_FALSE(Button(1013)->isEnabled() || Button(1014)->isEnabled());
    EXPECT_TRUE(Button(1017)->isEnabled() && Button(1018)->isEnabled());
    EXPECT_EQ(Record().m_nExamerID, 0);
    EXPECT_EQ(Value(1034), "");
    EXPECT_EQ(Records()->rowCount(), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ListPage, AddedGroupGoesToTheEndAndKeepsItsPlaceAfterAReload)
{
    FillRegister();
    // The dialog runs modally inside the click, so its answer must be registered before
    // Button(1016) is clicked.
    WhenModal<CEditGroup>([](CEditGroup& dialog) {
        EXPECT_EQ(dialog.m_nGroupID, 0);
        ui::FindControl<QLineEdit>(&dialog, 1069)->setText(QStringLiteral("新しい組"));
        ui::FindControl<QPushButton>(&dialog, 1)->click();
    });
    Button(1016)->click();
    // Ids are given in order, so the new group is numbered groupB_ + 1; it is added at the end and
    // stays there after a reload.
    const std::string added = "新しい組=" + std::to_string(groupB_ + 1) + "[]";
    ASSERT_EQ(TreeText().size(), 3u);
    EXPECT_EQ(TreeText().back(), added);
    List().LoadTree();
    EXPECT_EQ(TreeText().back(), added);

    // Renaming changes the item's text.
    Select("健診A");
    WhenModal<CEditGroup>([](CEditGroup& dialog) {
        EXPECT_EQ(ui::FindControl<QLineEdit>(&dialog, 1069)->text(), QStringLiteral("健診A"));
        ui::FindControl<QLineEdit>(&dialog, 1069)->setText(QStringLiteral("健診C"));
        ui::FindControl<QPushButton>(&dialog, 1)->click();
    });
    Button(1017)->click();
    EXPECT_EQ(TreeText().front(), "健診C=" + std::to_string(groupA_) + "[]");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ListPage, AddedAndEditedExamineesAreSelectedInTheRebuiltTree)
{
    FillRegister();
    // With 健診A selected, the new examinee's group list starts on 健診A.
    Select("健診A");
    WhenModal<CEditClient>([](CEditClient& dialog) {
        EXPECT_EQ(ui::FindControl<QComboBox>(&dialog, 1059)->currentText(), QStringLiteral("健診A"));
        ui::FindControl<QLineEdit>(&dialog, 1046)->setText(QStringLiteral("田中 一郎"));
        ui::FindControl<QDateEdit>(&dialog, 1049)->setDate(QDate(1970, 1, 1));
        ui::FindControl<QLineEdit>(&dialog, 1050)->setText(QStringLiteral("175"));
        ui::FindControl<QLineEdit>(&dialog, 1051)->setText(QStringLiteral("70"));
        ui::FindControl<QPushButton>(&dialog, 1)->click();
    });
    // After OK the tree is rebuilt, the new examinee is selected and their group is expanded.
    Button(1012)->click();
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->text(0), QStringLiteral("田中 一郎"));
    EXPECT_EQ(Selected()->parent(), Item("健診A"));
    EXPECT_TRUE(Item("健診A")->isExpanded());
    EXPECT_EQ(Value(1034), "田中 一郎");

    Select("山田 花子");
    // Editing an existing examinee opens the dialog with that person's ExamerID and GroupID.
    WhenModal<CEditClient>([&](CEditClient& dialog) {
        EXPECT_EQ(dialog.m_nExamerID, woman_);
        EXPECT_EQ(dialog.m_nGroupID, groupB_);
        ui::FindControl<QLineEdit>(&dialog, 1046)->setText(QStringLiteral("山田 花"));
        ui::FindControl<QLineEdit>(&dialog, 1050)->setText(QStringLiteral("158"));
        ui::FindControl<QPushButton>(&dialog, 1)->click();
    });
    Button(1013)->click();
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->text(0), QStringLiteral("山田 花"));
    EXPECT_EQ(CChildList::ItemData(Selected()), woman_);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ListPage, AGroupIsDeletedOnlyOnceItsExamineesAreGone)
{
    FillRegister();
    Select("健診B");
    // 健診B still holds examinees, so the delete is refused with a message and both GroupList rows
    // remain.
    Button(1018)->click();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(61210)});
    EXPECT_EQ(Rows("select * from GroupList").size(), 2u);

    // "No" keeps the examinee; "Yes" removes it with its measurements only.
    Select("山田 太郎");
    base::SetRecordedAnswer(base::IdNo);
    Button(1014)->click();
    const auto asked = base::TakeRecordedMessages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "名前を削除しますか:<<山田 太郎>>?\r\n(注:テストデータも削除されます!)");
    EXPECT_EQ(asked[0].caption, "質問");
    EXPECT_EQ(asked[0].flags, base::MbYesNo | base::MbIconQuestion);
    // Four rows: the man's three measurements and the woman's one, all kept after "No".
    EXPECT_EQ(Rows("select * from MeasData").size(), 4u);

    base::SetRecordedAnswer(base::IdYes);
    Button(1014)->click();
    Messages();
    // "Yes" removes only the man's row and his measurements.
    EXPECT_EQ(Rows("select ExamerID from Examer"), (std::vector<std::vector<std::string>>{{std::to_string(woman_)}}));
    EXPECT_EQ(Rows("select ExamerID from MeasData"), (std::vector<std::vector<std::string>>{{std::to_string(woman_)}}));
    EXPECT_EQ(Item("健診B")->childCount(), 1);

    Select("山田 花子");
    Button(1014)->click();
    Messages();
    Select("健診B");
    Button(1018)->click();
    const auto group = base::TakeRecordedMessages();
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0].text, "<<健診B>> のグループを削除しますか?");
    EXPECT_EQ(TreeText(), (std::vector<std::string>{"健診A=" + std::to_string(groupA_) + "[]"}));
    EXPECT_EQ(Rows("select GroupID from GroupList"), (std::vector<std::vector<std::string>>{{std::to_string(groupA_)}}));
}

TEST_F(ListPage, AFailedExamineeDeleteKeepsTheMeasurementsToo)
{
    FillRegister();
    Select("山田 太郎");
    // The second statement fails: its table is gone.
    Execute("alter table Examer rename to Examer_locked");
    base::SetRecordedAnswer(base::IdYes);
    Button(1014)->click();
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown); // the question, then the database's text
    EXPECT_NE(shown[1].find("Examer"), std::string::npos) << shown[1];
    EXPECT_EQ(Rows("select * from MeasData where ExamerID=?", {db::Variant::Integer(man_)}).size(), 3u);
    EXPECT_NE(Item("山田 太郎"), nullptr);
    // The renamed table still holds both examinees.
    EXPECT_EQ(Rows("select * from Examer_locked").size(), 2u);
}

// The application told to quit while a delete question is open ends the
// question's event loop with it: an unanswered question deletes nothing.
TEST_F(ListPage, ADeleteQuestionLeftUnansweredDeletesNothing)
{
    FillRegister();
    // A snapshot of all three tables, compared after each unanswered question.
    const auto everything = [this] {
        return std::vector{Rows("select * from GroupList"), Rows("select * from Examer"), Rows("select * from MeasData")};
    };
    const auto before = everything();
    const struct {
        const char* what;
        std::function<void()> ask;
    } cases[] = {
        {"an examinee with their measurements",
         [this] {
             Select("山田 太郎");
             Button(1014)->click();
         }},
        {"an empty group",
         [this] {
             Select("健診A");
             Button(1018)->click();
         }},
        {"ticked measurements",
         [this] {
             Select("山田 太郎");
             ClickCell(Records(), 0, 0);
             ui::FindControl<QPushButton>(&Record(), 1033)->click();
         }},
    };
    // Installed for the duration of the loop so that questions appear as modal QMessageBox windows
    // the timer can find.
    ui::InstallMessageHandler();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool asked = false;
        // A zero-delay timer opens the question from inside exec() below, not before the event
        // loop runs.
        QTimer::singleShot(0, c.ask);
        QTimer quit;
        // Polls every 10 ms. Once a message box is modal, exit(0) ends the box's own loop and then
        // this exec(), so the question returns without an answer.
        QObject::connect(&quit, &QTimer::timeout, [&asked] {
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                QCoreApplication::exit(0);
            }
        });
        quit.start(10);
        QCoreApplication::exec();
        EXPECT_TRUE(asked);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(TreeText().size(), 2u);
    }
    ui::UninstallMessageHandler();
}

TEST_F(ListPage, SearchRevealsAndSelectsTheExamineeFound)
{
    FillRegister();
    ASSERT_FALSE(Item("健診B")->isExpanded());
    // Only 山田 太郎 matches "太". The dialog's choice must also expand 健診B, which was collapsed
    // before.
    WhenModal<CEditSearch>([](CEditSearch& dialog) {
        ui::FindControl<QLineEdit>(&dialog, 1076)->setText(QStringLiteral("太"));
        ui::FindControl<QPushButton>(&dialog, 1085)->click();
        ASSERT_EQ(dialog.m_listResult->rowCount(), 1);
        dialog.m_listResult->selectRow(0);
        ui::FindControl<QPushButton>(&dialog, 1086)->click();
    });
    Button(1015)->click();
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(CChildList::ItemData(Selected()), man_);
    EXPECT_TRUE(Item("健診B")->isExpanded());
    EXPECT_EQ(Value(1034), "山田 太郎");

    // A double-click below the last row picks no one: the selection is cleared.
    WhenModal<CEditSearch>([](CEditSearch& dialog) {
        ui::FindControl<QLineEdit>(&dialog, 1076)->setText(QStringLiteral("山田"));
        ui::FindControl<QPushButton>(&dialog, 1085)->click();
        ASSERT_EQ(dialog.m_listResult->rowCount(), 2);
        // The point is 3 px above the bottom of the viewport, below both result rows.
        ClickAt(dialog.m_listResult, QPoint(30, dialog.m_listResult->viewport()->height() - 3), true);
    });
    Button(1015)->click();
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Record().m_nExamerID, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ListPage, EveryRecordFieldShowsOnOneLineWholeOrWithTheWholeTextAsTooltip)
{
    FillRegister();
    const std::string remark = "腰痛あり。\r\n次回は午前中の測定を希望。血圧の薬を服用中のため、測定前に申し出ること。";
    const std::string address = "東京都千代田区丸の内一丁目二番三号 丸の内グランドタワー二十三階 健康管理センター";
    const std::string name = "山田 太郎左衛門之助右衛門";
    Execute("update Examer set Remark=?, Address=?, Name=? where ExamerID=?",
            {db::Variant::Text(remark), db::Variant::Text(address), db::Variant::Text(name), db::Variant::Integer(man_)});
    list_->resize(1920, 900);
    // The tree item still carries the old name, so it is selected by that name while the labels
    // show the new one.
    Select("山田 太郎"); // the tree keeps the name it loaded

    // On a wide page the remark, in the right column, has room for all of it, on one line.
    auto* remarkLabel = ui::FindControl<ElidedLabel>(&Record(), 1040);
    ASSERT_NE(remarkLabel, nullptr);
    EXPECT_EQ(remarkLabel->text().toStdString(), remark);
    // On the shown line the CR LF of the remark becomes a single space.
    EXPECT_EQ(remarkLabel->ShownText(),
              QStringLiteral("腰痛あり。 次回は午前中の測定を希望。血圧の薬を服用中のため、測定前に申し出ること。"));

    // The address, in the left column, is cut short with "…" and shows whole as its tooltip.
    auto* addressLabel = ui::FindControl<ElidedLabel>(&Record(), 1039);
    ASSERT_NE(addressLabel, nullptr);
    EXPECT_TRUE(addressLabel->IsElided());
    EXPECT_TRUE(addressLabel->ShownText().endsWith(QChar(0x2026))) << addressLabel->ShownText().toStdString();
    // The shortened text, ellipsis included, fits within the label's width.
    EXPECT_LE(addressLabel->fontMetrics().horizontalAdvance(addressLabel->ShownText()), addressLabel->width());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), addressLabel->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(addressLabel, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), address);

    // Narrow, the remark is cut short too.
    list_->resize(1280, 700);
    EXPECT_TRUE(remarkLabel->IsElided());

    // A name too long for its column in the record list shows whole as the cell's tooltip.
    QToolTip::hideText();
    // Column 3 of the record list holds the name.
    const QRect cell = Records()->visualRect(Records()->model()->index(0, 3));
    QHelpEvent onCell(QEvent::ToolTip, cell.center(), Records()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(Records()->viewport(), &onCell);
    EXPECT_EQ(QToolTip::text().toStdString(), name);
}

TEST_F(ListPage, TheRecordPageIsWholeOnA1024By768Screen)
{
    FillRegister();
    // Thirty more OLE dates at noon on consecutive days.
    for (int i = 0; i < 30; ++i) // more rows than the list shows: a vertical scroll bar
        AddMeasurement(man_, 45900.5 + i);
    Select("山田 太郎");
    const std::vector<QPushButton*> buttons = {Button(1031), Button(1033), Button(1152), Button(1213)};
    auto valueRight = [&](int id) { return ui::FindControl<QLabel>(&Record(), id)->geometry().right(); };

    // As drawn for a wide page: fixed places, the record columns' own widths.
    ResizePage(*list_, PageOnScreen(1920, 1080));
    // At 1920×1080 the four buttons sit 50 px above the tab's bottom, 140×30 each, at these x
    // positions.
    const int xs[4] = {45, 205, 445, 685};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->geometry(), QRect(xs[i], Record().height() - 50, 140, 30));
        EXPECT_EQ(buttons[i]->font().pixelSize(), 18);
    }
    const int widths[8] = {85, 120, 120, 120, 80, 80, 80, 80};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(Records()->columnWidth(c), widths[c]) << c;
    EXPECT_EQ(ui::FindControl<QLabel>(&Record(), 1034)->geometry(), QRect(138, 52, 320, 22));
    EXPECT_EQ(ui::FindControl<QLabel>(&Record(), 1170)->geometry(), QRect(30, 52, 100, 22));
    EXPECT_EQ(ui::FindControl<QLabel>(&Record(), 1171)->geometry(), QRect(470, 52, 100, 22));
    // The right column's values end 16 px inside the tab's right edge.
    EXPECT_EQ(valueRight(1041), Record().width() - 16);

    // On the small screen every button shows its caption whole inside the
    // striped band, the records need no sideways scrolling and the right
    // column's values end inside the page.
    ResizePage(*list_, PageOnScreen(1024, 768));
    // Every button must lie whole between 16 px and the width less 16 px.
    ExpectWholeRow(buttons, 16, Record().width() - 16);
    EXPECT_TRUE(Records()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(Records()->horizontalScrollBar()->isVisible());
    EXPECT_LE(Records()->horizontalHeader()->length(), Records()->viewport()->width());
    for (int c = 0; c < 8; ++c) {
        const QString header = Records()->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_LE(Records()->fontMetrics().horizontalAdvance(header), Records()->columnWidth(c)) << c;
    }
    for (int id : {1041, 1042, 1043, 1044, 1045, 1040})
        EXPECT_LE(valueRight(id), Record().width() - 16) << id;
    // The left column's values end before the right column's labels begin.
    EXPECT_LT(valueRight(1034), ui::FindControl<QLabel>(&Record(), 1171)->x());
}

TEST_F(ListPage, RecordListShowsTheMeasurementsNewestFirst)
{
    FillRegister();
    Select("山田 太郎");
    const auto rows = RecordRows();
    ASSERT_EQ(rows.size(), 3u);
    // The hidden column 8 holds MeasID: the 10 June measurement comes first and the 1 May one
    // last.
    EXPECT_EQ(rows[0][8], std::to_string(meas_[2]));
    EXPECT_EQ(rows[2][8], std::to_string(meas_[0]));
    // The stored 09:15:29.6 shows as 09:15:30; an empty height still gets its unit.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"", "2025-06-01", "09:15:30", "山田 太郎", "30", "男性", " cm",
                                                 "66.5 kg", std::to_string(meas_[1])}));
    QHeaderView* header = Records()->horizontalHeader();
    EXPECT_EQ(Records()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("選択"));
    EXPECT_EQ(Records()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("年齡"));
    EXPECT_EQ(header->sectionSize(0), 85);
    EXPECT_TRUE(Records()->isColumnHidden(8));
}

TEST_F(ListPage, TicksToggleOnTheFirstColumnAndAreDrawnAsBoxes)
{
    FillRegister();
    Select("山田 太郎");
    QTableWidget* list = Records();
    const auto cell = [&](int row, int column) {
        // Tick boxes are compared pixel by pixel as grabbed images of the cell.
        return list->viewport()->grab(list->visualRect(list->model()->index(row, column))).toImage();
    };
    const auto strip = [&](int row) {
        const QRect r = list->visualRect(list->model()->index(row, 1)).united(list->visualRect(list->model()->index(row, 7)));
        return list->viewport()->grab(r).toImage();
    };
    const QImage unticked = cell(0, 0);
    // Row 1 was never clicked; its empty text draws the same box as an unticked cell.
    EXPECT_EQ(cell(1, 0), unticked);
    const QImage row1 = strip(1);

    ClickCell(list, 0, 0);
    ClickCell(list, 2, 0);
    // Clicking column 3 does not toggle the tick.
    ClickCell(list, 2, 3); // another column: nothing
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"1", "", "1"}));
    EXPECT_NE(cell(0, 0), unticked);
    ClickCell(list, 0, 0);
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"0", "", "1"}));
    EXPECT_EQ(cell(0, 0), unticked);

    // A click below the rows changes nothing; a selected row looks as before.
    ClickAt(list, QPoint(10, list->viewport()->height() - 2));
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"0", "", "1"}));
    list->selectRow(1);
    // Selecting a row leaves its cells, columns 1 to 7, drawn as before.
    EXPECT_EQ(strip(1), row1);
}

TEST_F(ListPage, RecordButtonsNeedTheirTicks)
{
    FillRegister();
    Select("山田 太郎");
    std::vector<std::pair<int, int>> compared;
    std::vector<int> mailed;
    QObject::connect(&Record(), &CTabPage1::compareRequested, [&](int a, int b) { compared.emplace_back(a, b); });
    QObject::connect(&Record(), &CTabPage1::mailRequested, [&](int id) { mailed.push_back(id); });
    struct Case {
        const char* name;
        std::vector<int> ticked;
        int button;
        int message; // 0: none
    } cases[] = {
        {"open, nothing ticked", {}, 1031, 61235},   {"delete, nothing ticked", {}, 1033, 61236},
        {"compare, nothing ticked", {}, 1152, 61253}, {"compare, one ticked", {1}, 1152, 61253},
        {"compare, three ticked", {0, 1, 2}, 1152, 61253}, {"mail, nothing ticked", {}, 1213, 61262},
        {"compare, two ticked", {0, 2}, 1152, 0},   {"mail, two ticked", {1, 2}, 1213, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilling clears the ticks, so each case starts from none.
        Record().FillRecords();
        for (int row : c.ticked)
            ClickCell(Records(), row, 0);
        ui::FindControl<QPushButton>(&Record(), c.button)->click();
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{Text(c.message)} : std::vector<std::string>{});
    }
    // No measurement is deleted: the delete case has nothing ticked.
    EXPECT_EQ(Rows("select * from MeasData").size(), 4u);
    // Ticked rows 0 and 2 are the 10 June and 1 May measurements, so the compare request names the
    // 10 June one first.
    EXPECT_EQ(compared, (std::vector<std::pair<int, int>>{{meas_[2], meas_[0]}})); // the newer first
    EXPECT_EQ(mailed, std::vector<int>{meas_[1]});
    EXPECT_EQ(List().isVisible(), true);
}

TEST_F(ListPage, DeleteRemovesTheTickedRecordsAfterAsking)
{
    FillRegister();
    Select("山田 太郎");
    ClickCell(Records(), 0, 0);
    ClickCell(Records(), 2, 0);
    base::SetRecordedAnswer(base::IdNo);
    ui::FindControl<QPushButton>(&Record(), 1033)->click();
    const auto asked = base::TakeRecordedMessages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, Text(61237));
    EXPECT_EQ(asked[0].caption, "質問");
    // "No" keeps both ticks and all the rows.
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"1", "", "1"}));

    base::SetRecordedAnswer(base::IdYes);
    ui::FindControl<QPushButton>(&Record(), 1033)->click();
    Messages();
    ASSERT_EQ(RecordRows().size(), 1u);
    // Rows 0 and 2 are gone, leaving the 1 June measurement as the only row, unticked.
    EXPECT_EQ(RecordRows()[0][8], std::to_string(meas_[1]));
    EXPECT_EQ(Ticks(), std::vector<std::string>{""});
    EXPECT_EQ(Rows("select * from MeasData where ExamerID=?", {db::Variant::Integer(man_)}).size(), 1u);
}

TEST_F(ListPage, OpenWritesTheReportPagesAndShowsTheReportPage)
{
    FillRegister();
    Select("山田 太郎");
    std::vector<int> written;
    QObject::connect(&List(), &CChildList::reportReady, [&](int id) { written.push_back(id); });
    ClickCell(Records(), 1, 0);
    ClickCell(Records(), 2, 0);
    ui::FindControl<QPushButton>(&Record(), 1031)->click();
    EXPECT_TRUE(Messages().empty());
    // Rows 1 and 2 were ticked; the report is written for row 1, the 1 June measurement.
    EXPECT_EQ(written, std::vector<int>{meas_[1]}); // the first ticked row
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "Temp" / "ResultAll.htm"));
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "Temp" / "ResultOne.htm"));
}

TEST_F(ListPage, NewestReportTicksAndReportsTheMeasurementJustStored)
{
    FillRegister();
    Select("山田 太郎");
    // Dated 15 June, it is the man's newest measurement and so the top record row.
    const int stored = AddMeasurement(man_, db::OleDateFromParts({2025, 6, 15, 11, 59, 0}));
    std::vector<int> written;
    QObject::connect(&List(), &CChildList::reportReady, [&](int id) { written.push_back(id); });
    List().ShowNewestReport();
    EXPECT_TRUE(Messages().empty());
    // Only the top row is ticked.
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"1", "", "", ""}));
    EXPECT_EQ(written, std::vector<int>{stored});
    // Writing the report stores a row for this measurement in ReportValue01.
    EXPECT_EQ(Rows("select MeasID from ReportValue01 where MeasID=?", {db::Variant::Integer(stored)}).size(), 1u);
}

} // namespace
