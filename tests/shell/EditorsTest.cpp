/*
 * Tests the examinee and group editor dialogs against a register prepared by the RegisterTest
 * fixture. Each test calls Load, which must succeed before controls are filled. It then finds
 * controls by numeric id, types into them, and saves by clicking button 1. The results are read
 * back from the recorded messages, the dialog's result and id fields, and rows queried from the
 * Examer and GroupList tables. Cases cover adding and editing, the derived columns, the order in
 * which entries are checked, Tab order, and database failures that must keep the dialog open.
 */
#include "app/shell/CAdoDatabase.h"
#include "app/shell/CEditClient.h"
#include "app/shell/CEditGroup.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Controls.h"
#include "tests/shell/RegisterSupport.h"
#include "tests/shell/TabWalk.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

namespace {

// Turns string-table ids into the loaded texts, so the expected messages compare directly with
// Messages().
std::vector<std::string> Ids(std::initializer_list<int> ids)
{
    std::vector<std::string> texts;
    for (int id : ids)
        texts.push_back(res::LoadString(id));
    return texts;
}

// Two groups exist before each test, so a test can check that the second one, not the first, is
// kept.
class ExamineeEditor : public RegisterTest {
protected:
    void SetUp() override
    {
        group_ = AddGroup("健診A");
        other_ = AddGroup("健診B");
    }

    template <typename T>
    T* Control(CEditClient& dialog, int id)
    {
        // EXPECT rather than ASSERT, because a function returning a value cannot use ASSERT; a
        // missing control logs its id and yields null.
        T* control = ui::FindControl<T>(&dialog, id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    void Type(CEditClient& dialog, int id, const char* text) { Control<QLineEdit>(dialog, id)->setText(QString::fromUtf8(text)); }

    // A valid entry: a woman born 1990-05-20, 160 cm, 54 kg, with every text filled.
    void FillValid(CEditClient& dialog)
    {
        Type(dialog, 1046, "佐藤 花子");
        Control<QRadioButton>(dialog, 1048)->click();
        Control<QDateEdit>(dialog, 1049)->setDate(QDate(1990, 5, 20));
        Type(dialog, 1050, "160");
        Type(dialog, 1051, "54");
        // Ids 1052 to 1057 take these six texts in order; the apostrophe checks that quotes are
        // stored as typed.
        const char* texts[6] = {"03-1234", "090-1", "h@example.jp", "東亜'商事", "経理", "東京都"};
        for (int i = 0; i < 6; ++i)
            Type(dialog, 1052 + i, texts[i]);
        // The two-line remark must come back with its newline.
        Control<QPlainTextEdit>(dialog, 1058)->setPlainText(QStringLiteral("一行目\n二行目"));
    }

    void Save(CEditClient& dialog) { Control<QPushButton>(dialog, 1)->click(); }

    int group_ = 0;
    int other_ = 0;
};

TEST_F(ExamineeEditor, AddWritesTheRowWithItsDerivedColumns)
{
    CEditClient dialog;
    // Preselecting the second group checks that the combo box starts on that group and that the
    // row is saved under it.
    dialog.m_nGroupID = other_;
    ASSERT_TRUE(dialog.Load());
    EXPECT_EQ(Control<QComboBox>(dialog, 1059)->currentText(), QStringLiteral("健診B"));
    EXPECT_TRUE(Control<QRadioButton>(dialog, 1047)->isChecked());
    EXPECT_EQ(Control<QDateEdit>(dialog, 1049)->date(), QDate(2025, 6, 15)); // today by the program's clock
    FillValid(dialog);
    Save(dialog);

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(dialog.m_nExamerID, 0);
    EXPECT_EQ(dialog.m_nGroupID, other_);
    const auto rows = Rows("select GroupID,Name,Sex,Height,Weight,Result,Telephone,Mobile,Email,Company,Job,Address,"
                           "Remark,BzY,BzM,BzHW from Examer where ExamerID=?",
                           {db::Variant::Integer(dialog.m_nExamerID)});
    ASSERT_EQ(rows.size(), 1u);
    // Sex is "0" for radio 1048. BzY and BzM are the birth year and month. Result and BzHW are
    // computed by the dialog from height, weight and sex.
    const std::vector<std::string> expected = {std::to_string(other_), "佐藤 花子", "0", "160", "54", "標準体重",
                                               "03-1234", "090-1", "h@example.jp", "東亜'商事", "経理", "東京都",
                                               "一行目\n二行目", "1990", "5", "QP"};
    EXPECT_EQ(rows[0], expected);

    // The birthday keeps the picker's time of day (the clock's noon).
    CAdoDatabase db;
    ASSERT_TRUE(db.Open("Data.dll"));
    ASSERT_TRUE(db.OpenRecordset("select Birthday from Examer where ExamerID=?", {db::Variant::Integer(dialog.m_nExamerID)}));
    // Birthday is stored as an OLE date whose time comes from the picker; with the test clock,
    // that is 12:00:00.
    EXPECT_DOUBLE_EQ(db.m_pRecordset->GetCollect("Birthday").ToOleDate(), db::OleDateFromParts({1990, 5, 20, 12, 0, 0}));
}

TEST_F(ExamineeEditor, ChecksRunInOrderAndTheFirstFailureKeepsTheDialogOpen)
{
    // Each case leaves a different first check failing and names the message and the control that
    // must get focus.
    struct Case {
        const char* name;
        const char* person;
        QDate birth;
        const char* height;
        const char* weight;
        int message;
        int focus;
    } cases[] = {
        {"all four wrong", "", QDate(2025, 1, 1), "", "", 61214, 1046},
        {"born this year", "A", QDate(2025, 1, 1), "", "", 61215, 1049},
        {"born in the future", "A", QDate(2030, 1, 1), "170", "60", 61215, 1049},
        {"no height", "A", QDate(2024, 12, 31), "", "", 61216, 1050},
        {"height of no digits", "A", QDate(2024, 12, 31), "0", "60", 61216, 1050},
        {"no weight", "A", QDate(2024, 12, 31), "170", "", 61217, 1051},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditClient dialog;
        ASSERT_TRUE(dialog.Load());
        Type(dialog, 1046, c.person);
        Control<QDateEdit>(dialog, 1049)->setDate(c.birth);
        Type(dialog, 1050, c.height);
        Type(dialog, 1051, c.weight);
        Save(dialog);
        // One message per save: checking stops at the first failure.
        EXPECT_EQ(Messages(), Ids({c.message}));
        EXPECT_EQ(dialog.focusWidget(), ui::FindControl<QWidget>(&dialog, c.focus));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Control<QLineEdit>(dialog, 1046)->text(), QString::fromUtf8(c.person)); // entries stay as typed
    }
    // None of the failed saves wrote a row.
    EXPECT_TRUE(Rows("select * from Examer").empty());

    // A birth date in December of last year passes; a name of blanks is a name.
    CEditClient dialog;
    ASSERT_TRUE(dialog.Load());
    // A name of two blanks passes the empty check.
    Type(dialog, 1046, "  ");
    Control<QDateEdit>(dialog, 1049)->setDate(QDate(2024, 12, 31));
    Type(dialog, 1050, "170");
    Type(dialog, 1051, "60");
    Save(dialog);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Rows("select Name from Examer").size(), 1u);
}

TEST_F(ExamineeEditor, EditReadsTheRowAndWritesTheTypedTextsBack)
{
    Examinee e;
    e.name = "鈴木";
    e.male = false;
    e.height = "170.5";
    e.weight = "50";
    // A time of 08:30:15 makes it visible whether saving keeps the stored time of day.
    e.birthday = db::OleDateFromParts({1980, 2, 3, 8, 30, 15});
    const int id = AddExaminee(group_, e);

    CEditClient dialog;
    dialog.m_nExamerID = id;
    // Id 999 matches no group, so Load selects the first group, group_.
    dialog.m_nGroupID = 999; // names no group: the first group is chosen
    ASSERT_TRUE(dialog.Load());
    EXPECT_EQ(Control<QLineEdit>(dialog, 1046)->text(), QStringLiteral("鈴木"));
    EXPECT_TRUE(Control<QRadioButton>(dialog, 1048)->isChecked());
    EXPECT_EQ(Control<QDateEdit>(dialog, 1049)->date(), QDate(1980, 2, 3));
    EXPECT_EQ(Control<QLineEdit>(dialog, 1050)->text(), QStringLiteral("170.5"));
    EXPECT_EQ(Control<QComboBox>(dialog, 1059)->currentText(), QStringLiteral("健診A"));

    // Made a man: 170.5 is read as 170 for both rules (QP; 50 kg is at most 50.4).
    Control<QRadioButton>(dialog, 1047)->click();
    Save(dialog);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nExamerID, id);
    // Sex is now -1 for radio 1047. Height keeps its typed text "170.5", and BzHW and Result are
    // computed again.
    EXPECT_EQ(Rows("select GroupID,Sex,Height,BzHW,Result,BzY,BzM from Examer"),
              (std::vector<std::vector<std::string>>{
                  {std::to_string(group_), "-1", "170.5", "QP", "重度の痩せ型", "1980", "2"}}));
    CAdoDatabase db;
    ASSERT_TRUE(db.Open("Data.dll"));
    ASSERT_TRUE(db.OpenRecordset("select Birthday from Examer"));
    EXPECT_DOUBLE_EQ(db.m_pRecordset->GetCollect("Birthday").ToOleDate(), e.birthday); // time of day kept
}

TEST_F(ExamineeEditor, TabVisitsEachEntryOnceInScreenOrder)
{
    // The sex and the birth date are one stop each; the picture is none.
    CEditClient dialog;
    ASSERT_TRUE(dialog.Load());
    // Of the two sex radios only 1047 is a stop, and the remark 1058 comes before buttons 1 and 2.
    ExpectTabOrder(dialog, {1059, 1046, 1047, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1, 2});
}

TEST_F(ExamineeEditor, TabLeavesTheBirthDateInOneStep)
{
    // The keys of an operator who keeps the stored birth date: Tab past it,
    // 170, Tab, 65, Enter. They land in the height and the weight.
    Examinee e;
    e.birthday = db::OleDateFromParts({1980, 2, 3, 8, 30, 15});
    const int id = AddExaminee(group_, e);
    {
        CEditClient dialog;
        dialog.m_nExamerID = id;
        ASSERT_TRUE(dialog.Load());
        // Clearing height and weight leaves the typed keys as their only content.
        Type(dialog, 1050, "");
        Type(dialog, 1051, "");
        // Two Tabs from the name reach the birth date, passing through the sex radio.
        ASSERT_EQ(TabWalk(dialog, 1046, Qt::Key_Tab, 2), (std::vector<int>{1046, 1047, 1049}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("170"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("65"));
        // Return saves: the dialog is accepted with no message.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Height and weight hold what was typed, and the birth year and month come from the unchanged
    // stored birthday.
    EXPECT_EQ(Rows("select Height,Weight,BzY,BzM from Examer"),
              (std::vector<std::vector<std::string>>{{"170", "65", "1980", "2"}}));
    CAdoDatabase db;
    ASSERT_TRUE(db.Open("Data.dll"));
    ASSERT_TRUE(db.OpenRecordset("select Birthday from Examer"));
    EXPECT_DOUBLE_EQ(db.m_pRecordset->GetCollect("Birthday").ToOleDate(), e.birthday);

    // Inside the field, typing a part full moves on to the next part.
    CEditClient dialog;
    ASSERT_TRUE(dialog.Load());
    ASSERT_EQ(TabWalk(dialog, 1047, Qt::Key_Tab, 1).back(), 1049);
    // Eight digits fill year, month and day in turn without any separator key.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("19900520"));
    EXPECT_EQ(Control<QDateEdit>(dialog, 1049)->date(), QDate(1990, 5, 20));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // One Tab from the date goes to the height, not to another part of the date.
    EXPECT_EQ(FocusedControl(&dialog), 1050);
}

TEST_F(ExamineeEditor, WithoutAnyGroupNothingIsSaved)
{
    // With GroupList empty, a valid entry has no group to belong to.
    Execute("delete from GroupList");
    CEditClient dialog;
    ASSERT_TRUE(dialog.Load());
    FillValid(dialog);
    Save(dialog);
    // The save is refused with message 61293 and no row is written.
    EXPECT_EQ(Messages(), Ids({61293}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(Rows("select * from Examer").empty());
}

TEST_F(ExamineeEditor, AFailedWriteShowsTheDatabaseTextAndKeepsTheDialogOpen)
{
    // Add mode: the row is refused (its remark breaks a rule of the table), so
    // there is no new identity to report.
    Execute("alter table Examer rename to Examer_old");
    Execute("create table Examer (ExamerID INTEGER PRIMARY KEY AUTOINCREMENT, GroupID INTEGER, Name TEXT, "
            "Sex YESNO NOT NULL DEFAULT 0, Birthday DATETIME, Height TEXT, Weight TEXT, Result TEXT, Telephone TEXT, "
            "Mobile TEXT, Email TEXT, Company TEXT, Job TEXT, Address TEXT, Remark TEXT CHECK (Remark = ''), "
            "BzY INTEGER, BzM INTEGER, BzHW TEXT)");
    {
        CEditClient dialog;
        ASSERT_TRUE(dialog.Load());
        FillValid(dialog);
        Save(dialog);
        const auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        // The shown message carries the database's error text, which names the CHECK rule.
        EXPECT_NE(shown[0].find("CHECK"), std::string::npos) << shown[0];
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // The examinee id stays 0 because no row was inserted.
        EXPECT_EQ(dialog.m_nExamerID, 0);
    }
    // Edit mode on a row that is gone: the dialog opens empty and the write fails.
    {
        CEditClient dialog;
        // Id 4711 names no row: Load still succeeds, the fields stay empty, and the update fails
        // on save.
        dialog.m_nExamerID = 4711;
        ASSERT_TRUE(dialog.Load());
        EXPECT_TRUE(Control<QLineEdit>(dialog, 1046)->text().isEmpty());
        FillValid(dialog);
        Save(dialog);
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(Rows("select * from Examer").empty());
}

TEST_F(ExamineeEditor, WithoutTheDatabaseTheDialogDoesNotOpen)
{
    // With the register file Data.dll removed, exec returns Rejected and a message is recorded.
    std::filesystem::remove(folder_.Path() / "Data.dll");
    CEditClient dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(Messages().empty());
}

class GroupEditor : public RegisterTest {
protected:
    static void Fill(CEditGroup& dialog, const char* name, const char* description)
    {
        // 1069 is the group name and 1071 the description.
        ui::FindControl<QLineEdit>(&dialog, 1069)->setText(QString::fromUtf8(name));
        ui::FindControl<QPlainTextEdit>(&dialog, 1071)->setPlainText(QString::fromUtf8(description));
    }
    static void Save(CEditGroup& dialog) { ui::FindControl<QPushButton>(&dialog, 1)->click(); }
};

TEST_F(GroupEditor, AddsRenamesAndRefusesAnEmptyName)
{
    CEditGroup add;
    ASSERT_TRUE(add.Load());
    Fill(add, "", "説明");
    Save(add);
    // An empty group name gets the same message, 61214, as an empty examinee name.
    EXPECT_EQ(Messages(), Ids({61214}));
    EXPECT_NE(add.result(), QDialog::Accepted);
    EXPECT_TRUE(Rows("select * from GroupList").empty());

    // Blanks are a name; two groups may share one.
    Fill(add, " ", "");
    // A single blank counts as a name, and m_strName returns it unchanged.
    Save(add);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(add.result(), QDialog::Accepted);
    ASSERT_NE(add.m_nGroupID, 0);
    EXPECT_EQ(add.m_strName, QStringLiteral(" "));
    // A second group with the same name shows names need not be unique, and that renaming changes
    // only the edited row.
    const int first = AddGroup(" ");

    CEditGroup edit;
    edit.m_nGroupID = add.m_nGroupID;
    ASSERT_TRUE(edit.Load());
    EXPECT_EQ(ui::FindControl<QLineEdit>(&edit, 1069)->text(), QStringLiteral(" "));
    Fill(edit, "O'Neil 組", "二行\n目");
    Save(edit);
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(edit.m_nGroupID, add.m_nGroupID);
    EXPECT_EQ(edit.m_strName, QStringLiteral("O'Neil 組"));
    // Ordered by GroupID, the renamed group comes first, followed by the duplicate added
    // afterwards.
    EXPECT_EQ(Rows("select GroupID,Name,Description from GroupList order by GroupID"),
              (std::vector<std::vector<std::string>>{{std::to_string(add.m_nGroupID), "O'Neil 組", "二行\n目"},
                                                     {std::to_string(first), " ", ""}}));
}

TEST_F(GroupEditor, TabVisitsTheEntriesInScreenOrder)
{
    CEditGroup dialog;
    ASSERT_TRUE(dialog.Load());
    // The name and description come before the save and cancel buttons.
    ExpectTabOrder(dialog, {1069, 1071, 1, 2});
}

TEST_F(GroupEditor, EditingAGroupThatIsGoneOpensEmptyAndStaysOpen)
{
    CEditGroup dialog;
    // Group 77 does not exist; Load still succeeds with empty fields.
    dialog.m_nGroupID = 77;
    ASSERT_TRUE(dialog.Load());
    EXPECT_TRUE(ui::FindControl<QLineEdit>(&dialog, 1069)->text().isEmpty());
    Fill(dialog, "新", "");
    Save(dialog);
    // The failed update shows one message and the dialog stays open.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_NE(dialog.result(), QDialog::Accepted); // the tree must not show a name that was never stored
    EXPECT_TRUE(Rows("select * from GroupList").empty());
}

} // namespace
