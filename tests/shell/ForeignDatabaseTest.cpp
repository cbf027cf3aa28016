#include "app/shell/CChildList.h"
#include "app/shell/CEditClient.h"
#include "app/shell/CEditGroup.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTabPage1.h"
#include "app/shell/GuardedApplication.h"
#include "platform/base/StringTable.h"
#include "platform/db/Error.h"
#include "tests/shell/RegisterSupport.h"

#include <QTreeWidget>

#include <stdexcept>

namespace {

// A register from another installation: Examer has no Sex column and
// GroupList no Description. Every window that reads them shows the
// database's message and the program goes on.
class ForeignRegister : public RegisterTest {
protected:
    void SetUp() override
    {
        groupId_ = AddGroup("健診A");
        examerId_ = AddExaminee(groupId_, {});
        AddMeasurement(examerId_, 45800.5);
        for (const char* sql : {"alter table Examer rename to Examer0",
                                "create table Examer as select ExamerID, GroupID, Name, Birthday, Height, Weight,"
                                " Result, Telephone, Mobile, Email, Company, Job, Address, Remark, BzY, BzM, BzHW"
                                " from Examer0",
                                "drop table Examer0", "alter table GroupList rename to GroupList0",
                                "create table GroupList as select GroupID, Name from GroupList0",
                                "drop table GroupList0"})
            Execute(sql);
        Messages();
    }

    int groupId_ = 0;
    int examerId_ = 0;
};

TEST_F(ForeignRegister, WindowsShowTheDatabaseMessageAndGoOn)
{
    const std::string noSex = "項目 'Sex' はこの結果にありません。";
    const std::string noDescription = "項目 'Description' はこの結果にありません。";

    std::unique_ptr<CChildList> list;
    ASSERT_NO_THROW(list = std::make_unique<CChildList>());
    EXPECT_EQ(Messages(), std::vector<std::string>{noSex});
    // The loading stopped at the examinee: the group is there.
    auto* tree = list->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 1);

    CTabPage1 page;
    ASSERT_NO_THROW(page.SetExamer(examerId_));
    EXPECT_EQ(Messages(), std::vector<std::string>{noSex});
    ASSERT_NO_THROW(page.FillRecords());
    EXPECT_EQ(Messages().size(), 1u); // the query itself names Sex

    CEditClient editor;
    editor.m_nExamerID = examerId_;
    bool loaded = true;
    ASSERT_NO_THROW(loaded = editor.Load());
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Messages(), std::vector<std::string>{noSex});

    CEditGroup group;
    group.m_nGroupID = groupId_;
    ASSERT_NO_THROW(loaded = group.Load());
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Messages(), std::vector<std::string>{noDescription});

    // The whole program starts on such a register.
    std::unique_ptr<CMainFrame> frame;
    ASSERT_NO_THROW(frame = std::make_unique<CMainFrame>());
    EXPECT_EQ(Messages(), std::vector<std::string>{noSex});
}

// A register without the group table: the list page says, in Japanese
// first, that the register is of another kind; the engine's words follow.
TEST_F(RegisterTest, ListPageOnARegisterWithoutItsGroupTableSaysItIsOfAnotherKind)
{
    Execute("drop table GroupList");
    Messages();
    std::unique_ptr<CChildList> list;
    ASSERT_NO_THROW(list = std::make_unique<CChildList>());
    EXPECT_EQ(Messages(), std::vector<std::string>{res::LoadString(61297) + "\r\n(no such table: GroupList)"});
}

// Whatever a handler lets through ends at the event loop with a message.
TEST(GuardedApplication, ShowsWhatAHandlerLetThroughAndGoesOn)
{
    base::TakeRecordedMessages();
    EXPECT_TRUE(GuardedApplication::Deliver([] { return true; }));
    EXPECT_FALSE(GuardedApplication::Deliver([]() -> bool { throw db::Error("no such column: Sex"); }));
    EXPECT_FALSE(GuardedApplication::Deliver([]() -> bool { throw std::runtime_error("broken"); }));
    EXPECT_FALSE(GuardedApplication::Deliver([]() -> bool { throw 42; }));
    std::vector<std::string> shown;
    for (const auto& m : base::TakeRecordedMessages())
        shown.push_back(m.text);
    const std::string unexpected = res::LoadString(61295);
    EXPECT_EQ(shown, (std::vector<std::string>{"no such column: Sex", unexpected + "\r\n(broken)", unexpected}));
}

} // namespace
