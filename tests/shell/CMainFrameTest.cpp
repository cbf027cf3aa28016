/*
 * Tests the main frame through the FrameTest fixture: its geometry and flags, the close
 * confirmation, how the button bar lays out at each width, switching pages, and the checks the
 * test command runs before it opens the scan page. Helpers find bar buttons by id, name the page
 * that is showing, fill the list page's tree with a group and two examinees, and read back the
 * messages recorded since the last read. Preset answers are given through base::SetRecordedAnswer,
 * and hid::sim reports what was written to the simulated detector.
 */
#include "app/shell/CMainFrame.h"

#include "platform/base/StringTable.h"
#include "platform/hid/simulated/SimulatedDetector.h"
#include "platform/ui/Controls.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/FrameTest.h"
#include "tests/shell/QtApp.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>

namespace {

class Frame : public FrameTest {
protected:
    CChildView& View() { return frame_->m_wndView; }
    // Buttons are looked up by their numeric id among the bar's children; a missing id yields
    // whatever FindControl returns for no match.
    CBtnIcon* Button(int id) { return ui::FindControl<CBtnIcon>(&frame_->m_wndBarBtns, id); }

    // What is shown: "home", or the one visible page.
    std::string Shown()
    {
        // A null visible page means none of the pages is up, which these tests treat as the home
        // view.
        QWidget* page = View().VisiblePage();
        if (!page)
            return "home";
        int visible = 0;
        // isVisibleTo is measured against the view, so the frame's own visibility does not matter;
        // more than one visible page is reported as "several".
        for (QWidget* p : {static_cast<QWidget*>(&View().m_childList), static_cast<QWidget*>(&View().m_childReport),
                           static_cast<QWidget*>(&View().m_childPara), static_cast<QWidget*>(&View().m_childTest)})
            visible += p->isVisibleTo(&View());
        if (visible != 1)
            return "several";
        if (page == &View().m_childList)
            return "list";
        if (page == &View().m_childReport)
            return "report";
        if (page == &View().m_childPara)
            return "comparison";
        return "scan";
    }

    // The list page's tree is found by id 1011.
    QTreeWidget* Tree() { return ui::FindControl<QTreeWidget>(&View().m_childList, 1011); }

    // A group (data 7) with an examinee (data 42) and one whose data is 0.
    void FillTree()
    {
        auto* group = new QTreeWidgetItem(Tree(), QStringList{QStringLiteral("健診A")});
        // The item data roles are 7 for the group, 42 for the examinee and 0 for the blank entry;
        // the test command must reject both the group and the 0.
        group->setData(0, CChildList::kItemDataRole, 7);
        auto* examinee = new QTreeWidgetItem(group, QStringList{QStringLiteral("山田 花子")});
        examinee->setData(0, CChildList::kItemDataRole, 42);
        auto* blank = new QTreeWidgetItem(group, QStringList{QStringLiteral("?")});
        blank->setData(0, CChildList::kItemDataRole, 0);
    }

    void Select(const QString& text)
    {
        Tree()->clearSelection();
        const auto items = Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        // An ASSERT inside this void helper only returns from Select; the calling test carries on
        // after the failure is recorded.
        ASSERT_EQ(items.size(), 1);
        items.first()->setSelected(true);
    }

    static std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        // TakeRecordedMessages empties the record, so each call returns only the messages added
        // since the previous call.
        for (const auto& m : base::TakeRecordedMessages())
            out.push_back(m.text);
        return out;
    }
};

TEST_F(Frame, CoversTheScreenWidthDownToTheBottomOfTheWorkArea)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen->availableGeometry();
    // Example: a 1920 px wide screen whose work area starts at y 0 and is 1040 high gives a
    // 1920x1040 frame at the origin.
    EXPECT_EQ(frame_->geometry(), QRect(0, 0, screen->geometry().width(), work.y() + work.height()));
    EXPECT_TRUE(frame_->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("Tolvaro"));
    EXPECT_EQ(MainFrame(), frame_.get());
    EXPECT_EQ(Shown(), "home");
}

TEST_F(Frame, ClosingAsksAndNoLeavesEverythingAsItWas)
{
    // The list page is shown first, so answering No can be checked to leave that page in place.
    Button(1001)->click();
    // Both closing paths, the window's own close and bar button 1030, must ask the same question.
    for (auto close : {std::function<void()>([&] { frame_->close(); }), std::function<void()>([&] { Button(1030)->click(); })}) {
        base::SetRecordedAnswer(base::IdNo);
        close();
        const auto asked = base::TakeRecordedMessages();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, "システムを終了しますか?");
        EXPECT_EQ(asked[0].caption, "システムを終了する");
        EXPECT_EQ(asked[0].flags, base::MbYesNo | base::MbIconQuestion);
        EXPECT_TRUE(frame_->isVisible());
        EXPECT_EQ(Shown(), "list");
    }
    base::SetRecordedAnswer(base::IdYes);
    // With Yes preset, close() returns true and the frame is hidden.
    EXPECT_TRUE(frame_->close());
    EXPECT_FALSE(frame_->isVisible());
}

TEST_F(Frame, BarLaysOutItsButtonsByWidth)
{
    struct Case {
        int width;
        int x0;
    } cases[] = {{1920, 512}, {1280, 192}, {1075, 90}, {1024, 39}, {985, 0}, {896, 0}, {895, 0}, {600, 0}};
    CBarBtns& bar = frame_->m_wndBarBtns;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        bar.resize(c.width, CBarBtns::kHeight);
        // Buttons 1000 to 1008 form the main row at y 1.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(Button(1000 + i)->geometry(), QRect(c.x0 + 100 * i, 1, 95, 95)) << "button " << i;
        // Buttons 1028 and 1030 sit side by side in the top right corner, each 45x29.
        EXPECT_EQ(Button(1028)->geometry(), QRect(c.width - 90, 0, 45, 29));
        EXPECT_EQ(Button(1030)->geometry(), QRect(c.width - 45, 0, 45, 29));
        // Centred where it can be; moved left, as far as the edge, to keep clear of the minimise button.
        if (c.width >= 985) {
            EXPECT_FALSE(Button(1008)->geometry().intersects(Button(1028)->geometry()));
        }
    }
}

TEST_F(Frame, HomeAndListSwitchPages)
{
    Button(1001)->click();
    EXPECT_EQ(Shown(), "list");
    Button(1000)->click();
    EXPECT_EQ(Shown(), "home");

    // The back buttons of the report and comparison pages share the list command.
    for (QWidget* page : {static_cast<QWidget*>(&View().m_childReport), static_cast<QWidget*>(&View().m_childPara),
                          static_cast<QWidget*>(&View().m_childTest)}) {
        // Hiding every page and then showing one puts the view in that page's state before the
        // list command runs.
        View().HideAllPages();
        page->show();
        ShowListPage();
        EXPECT_EQ(Shown(), "list");
    }
}

TEST_F(Frame, TestNeedsAnExamineeSelected)
{
    FillTree();
    // The expected message text is loaded from the string table, so the comparison follows
    // whatever that table holds.
    const std::string ask = res::LoadString(61204);
    struct Case {
        const char* name;
        const char* select; // null: nothing selected
    } cases[] = {{"nothing selected", nullptr}, {"a group", "健診A"}, {"item data 0", "?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().HideAllPages();
        Tree()->clearSelection();
        if (c.select)
            Select(QString::fromUtf8(c.select));
        Button(1002)->click();
        // Exactly one message per attempt; the list page is shown before the check fails, and the
        // bar stays enabled.
        EXPECT_EQ(Texts(), std::vector<std::string>{ask});
        EXPECT_EQ(Shown(), "list"); // the list page first, and it stays
        EXPECT_TRUE(frame_->m_wndBarBtns.isEnabled());
        // Nothing written to the simulated detector shows the check fails before the device is
        // used.
        EXPECT_TRUE(hid::sim::TakeWrites().empty()); // the detector is not probed
    }
}

TEST_F(Frame, TestWithoutTheDetectorSaysSo)
{
    FillTree();
    Select(QStringLiteral("山田 花子"));
    // With the simulated detector detached, a valid selection gets its own message instead of the
    // scan page.
    hid::sim::SetAttached(false);
    Button(1002)->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{res::LoadString(61239)});
    EXPECT_EQ(Shown(), "list");
    EXPECT_TRUE(frame_->m_wndBarBtns.isEnabled());
}

TEST_F(Frame, TestWithAnExamineeAndTheDetectorOpensTheScanPage)
{
    FillTree();
    Select(QStringLiteral("山田 花子"));
    Button(1002)->click();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Shown(), "scan");
    // The selected examinee's item data, 42, is passed to the scan page as its examinee id.
    EXPECT_EQ(View().m_childTest.m_nExamerID, 42);
    // The bar is disabled while the scan page is up.
    EXPECT_FALSE(frame_->m_wndBarBtns.isEnabled());
    const auto writes = hid::sim::TakeWrites();
    ASSERT_EQ(writes.size(), 1u); // the probe's start report
    // Only the fourth byte of the single report is checked.
    EXPECT_EQ(writes[0][3], 3);
}

} // namespace
