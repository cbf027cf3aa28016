/*
 * Checks that the settings hub and the frame's command bar open their dialogs as modals. Each test
 * gives WhenModal a callback that receives the shown dialog, records what it needs and closes it,
 * so that exec or a click returns. Inside the hub, CloseNextModal does the same for each child
 * dialog. The restore test writes to Data.dll directly and fakes the restored signal, then checks
 * that the frame shows no page and reloads its group tree.
 */
#include "app/measure/CDlgSetSens.h"
#include "app/reports/CDlgSetPref.h"
#include "app/reports/CDlgSetRept.h"
#include "app/shell/CAdoDatabase.h"
#include "app/shell/CDlgRestore.h"
#include "app/shell/CDlgSetting.h"
#include "app/shell/CMainFrame.h"
#include "platform/hid/simulated/SimulatedDetector.h"
#include "platform/ui/Controls.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/FrameTest.h"
#include "tests/shell/ModalDriver.h"
#include "tests/platform/WebTestSupport.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(SettingsHub, EachButtonOpensItsDialogOverTheHubWhichStaysOpen)
{
    WebApp(); // the frame holds the report pages
    DataFolder folder;
    CDlgSetting hub;
    EXPECT_EQ(hub.windowTitle(), QStringLiteral("設定"));
    std::vector<std::string> opened;
    std::vector<bool> hubOnTop;
    WhenModal([&](QDialog* shown) {
        // Button 1106 is clicked again at the end; the expected list shows CDlgSetRept opening
        // both times.
        for (int id : {1106, 1107, 1108, 1106}) {
            std::string name;
            // Armed before each click, so the dialog that click opens is closed and its class name
            // ends up in name.
            CloseNextModal(name, shown);
            QTest::mouseClick(ui::FindControl<QPushButton>(shown, id), Qt::LeftButton);
            opened.push_back(name);
            // Checked after the child has closed: the hub must still be visible and be the active
            // modal widget again.
            hubOnTop.push_back(shown->isVisible() && QApplication::activeModalWidget() == shown);
        }
        // Button 2 closes the hub, which ends hub.exec().
        QTest::mouseClick(ui::FindControl<QPushButton>(shown, 2), Qt::LeftButton);
    });
    hub.exec();
    EXPECT_EQ(opened, (std::vector<std::string>{"CDlgSetRept", "CDlgSetPref", "CDlgSetSens", "CDlgSetRept"}));
    EXPECT_EQ(hubOnTop, (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(hub.isVisible());
}

class FrameCommands : public FrameTest {
protected:
    void SetUp() override
    {
        WebApp(); // the frame holds the report pages
        FrameTest::SetUp();
    }

    void Click(int id) { ui::FindControl<QPushButton>(&frame_->m_wndBarBtns, id)->click(); }
};

TEST_F(FrameCommands, EachCommandRunsItsDialogWithoutAParent)
{
    const struct {
        int button;
        const char* dialog;
    } commands[] = {
        {1003, "CDlgSuggest"}, {1004, "CDlgPageSet"}, {1005, "CDlgSetting"}, {1006, "CDlgBackup"}, {1007, "CDlgRestore"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.button);
        std::string name;
        bool parentless = false;
        // The callback rejects each dialog so that Click returns and the loop can go on to the
        // next command.
        WhenModal([&](QDialog* shown) {
            name = shown->metaObject()->className();
            parentless = shown->parentWidget() == nullptr;
            shown->reject();
        });
        Click(c.button);
        EXPECT_EQ(name, c.dialog);
        EXPECT_TRUE(parentless);
        // No modal widget may remain after the reject.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(FrameCommands, ARestoreGoesHomeAndRebuildsTheTree)
{
    ShowListPage();
    ASSERT_EQ(frame_->m_wndView.VisiblePage(), &frame_->m_wndView.m_childList);
    {
        // A separate connection adds the group 復元後 before the restore, and its block ends before
        // the button is clicked.
        CAdoDatabase db(true);
        ASSERT_TRUE(db.Open("Data.dll") && db.Execute("insert into GroupList(Name,Description) values(?,?)",
                                                        {db::Variant::Text("復元後"), db::Variant::Text("")}));
    }
    WhenModal([](QDialog* shown) {
        auto* restore = qobject_cast<CDlgRestore*>(shown);
        ASSERT_NE(restore, nullptr);
        // Emits restored without running a restore, so only the frame's reaction to the signal is
        // tested.
        emit restore->restored();
        shown->reject();
    });
    Click(1007);
    // After the restore the view shows no page, the tree lists the new group exactly once, and
    // page 1 holds no examinee id.
    EXPECT_EQ(frame_->m_wndView.VisiblePage(), nullptr);
    auto* tree = ui::FindControl<QTreeWidget>(&frame_->m_wndView.m_childList, CChildList::kTreeId);
    EXPECT_EQ(tree->findItems(QStringLiteral("復元後"), Qt::MatchExactly).size(), 1);
    EXPECT_EQ(frame_->m_wndView.m_childList.m_tabPage1.m_nExamerID, 0);
}

} // namespace
