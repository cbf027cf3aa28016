/*
 * Drives the examinee search dialog through its numbered controls, against four examinees that
 * SetUp registers in one group. Type and Click reach controls by id, and Column reads one column
 * of the result table m_listResult from top to bottom. Each test types into boxes, clicks 1085 to
 * search and compares columns. Results come newest first: the examinees are added as 山田 太郎,
 * O'Neil, 山田 花子, 田中 次郎, so a search matching all of them lists them in reverse.
 */
#include "app/shell/CEditSearch.h"
#include "platform/ui/Controls.h"
#include "tests/shell/RegisterSupport.h"
#include "tests/shell/TabWalk.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

class Search : public RegisterTest {
protected:
    // The order of registration fixes the ids seen in the hidden column (山田 太郎 is 1, 山田 花子 is 3)
    // and the newest-first order the tests expect. The dialog is shown so that the tab and key
    // tests reach live widgets.
    void SetUp() override
    {
        const int group = AddGroup("健診");
        auto add = [&](const char* name, bool male, const char* height, const char* mobile, const char* company) {
            Examinee e;
            e.name = name;
            e.male = male;
            e.height = height;
            e.mobile = mobile;
            e.company = company;
            return AddExaminee(group, e);
        };
        add("山田 太郎", true, "170", "090-1111", "東亜商事");
        add("O'Neil", true, "170.0", "080-2222", "100% 商会");
        add("山田 花子", false, "158", "090-3333", "東亜商事");
        add("田中 次郎", true, "181", "070-4444", "北辰_工業");
        dialog_.show();
    }

    // Sets the text directly rather than sending keystrokes.
    void Type(int id, const char* text) { ui::FindControl<QLineEdit>(&dialog_, id)->setText(QString::fromUtf8(text)); }
    // The control is looked up as a QAbstractButton so the same helper clicks both push buttons
    // and the sex radio buttons.
    void Click(int id) { ui::FindControl<QAbstractButton>(&dialog_, id)->click(); }
    // Every row must hold an item in column c; a list with no rows gives an empty vector.
    std::vector<std::string> Column(int c)
    {
        std::vector<std::string> texts;
        for (int r = 0; r < dialog_.m_listResult->rowCount(); ++r)
            texts.push_back(dialog_.m_listResult->item(r, c)->text().toStdString());
        return texts;
    }

    CEditSearch dialog_;
};

TEST_F(Search, TabVisitsTheBoxesInScreenOrder)
{
    // Row by row, left to right; the sex is one stop.
    ExpectTabOrder(dialog_, {1076, 1072, 1077, 1078, 1079, 1080, 1081, 1082, 1083, 1085, 1087, 1084, 1086, 2});
}

TEST_F(Search, EachBoxNarrowsTheListNewestFirst)
{
    using Names = std::vector<std::string>;
    // Each case's typed pairs are a control id and its text, typed in order before the search.
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> typed;
        int radio; // 0: none
        Names found;
    } cases[] = {
        {"a name fragment", {{1076, "山田"}}, 0, {"山田 花子", "山田 太郎"}},
        {"men only", {}, 1072, {"田中 次郎", "O'Neil", "山田 太郎"}},
        {"women only", {}, 1074, {"山田 花子"}},
        {"height compares the text", {{1077, "170"}}, 0, {"山田 太郎"}},
        {"a quote is just a character", {{1076, "O'N"}}, 0, {"O'Neil"}},
        {"mobile and company together", {{1079, "090"}, {1081, "東亜"}}, 1072, {"山田 太郎"}},
        {"percent is a wildcard", {{1076, "%"}}, 0, {"田中 次郎", "山田 花子", "O'Neil", "山田 太郎"}},
        {"underscore matches one character", {{1081, "北辰_"}}, 0, {"田中 次郎"}},
        {"underscore matches any one", {{1081, "東_商"}}, 0, {"山田 花子", "山田 太郎"}},
        {"nothing matches", {{1083, "大阪"}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Button 1087 clears the boxes and the sex choice first, so nothing set for one case
        // carries into the next.
        Click(1087);
        for (const auto& [id, text] : c.typed)
            Type(id, text);
        if (c.radio)
            Click(c.radio);
        Click(1085);
        // Column 2 holds the names. For example, the height case types 170 and expects only 山田 太郎,
        // so O'Neil's 170.0 is not found by that text.
        EXPECT_EQ(Column(2), c.found);
    }
    // Expects Messages() to be empty once all ten cases have run.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Search, RowsShowTheExamineesColumns)
{
    Type(1076, "山田");
    Click(1085);
    const std::vector<std::vector<std::string>> expected = {
        {"1", "3", "山田 花子", "女性", "1995-01-01", "158 cm", "65 kg", "090-3333"},
        {"2", "1", "山田 太郎", "男性", "1995-01-01", "170 cm", "65 kg", "090-1111"},
    };
    // Column 0 counts rows from 1 and column 1 holds the examinee id, so the first row, 山田 花子, who
    // was added third, reads 1 and 3.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(Column(c)[static_cast<std::size_t>(r)], expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                << "row " << r << " column " << c;
    EXPECT_TRUE(dialog_.m_listResult->isColumnHidden(1));
}

TEST_F(Search, EveryFoundTextShowsWhole)
{
    // This name and mobile are longer than any registered in SetUp, and they go into a second
    // group.
    Examinee e;
    e.name = "山田 太郎左衛門之助";
    e.mobile = "090-1234-5678 (自宅)";
    AddExaminee(AddGroup("長い名前"), e);
    Type(1076, "山田");
    Click(1085);
    QTableWidget* list = dialog_.m_listResult;
    // Each shown column is wide enough for its texts, inside the cell's
    // margins (3 pixels each side) and beside the grid line.
    for (int c = 0; c < 8; ++c) {
        // Hidden columns are skipped, column 1 among them.
        if (list->isColumnHidden(c))
            continue;
        for (int r = 0; r < list->rowCount(); ++r) {
            const QString text = list->item(r, c)->text();
            EXPECT_GE(list->columnWidth(c), list->fontMetrics().horizontalAdvance(text) + 7)
                << text.toStdString();
        }
    }
    // Never narrower than the columns were made.
    EXPECT_EQ(list->columnWidth(3), 40);
}

TEST_F(Search, EmptyBoxesDoNothingAndClearEmptiesEverything)
{
    // With 1072 checked, only 山田 太郎 of the two 山田 rows remains.
    Type(1076, "山田");
    Click(1072);
    Click(1085);
    ASSERT_EQ(Column(2).size(), 1u);

    // Enter in a box does not search, however the boxes read now.
    Type(1076, "");
    // Return is sent to the emptied box as a real key event. The list keeping its one row and the
    // dialog staying visible show that it neither searched nor closed the dialog.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(ui::FindControl<QLineEdit>(&dialog_, 1076), &enter);
    EXPECT_EQ(Column(2).size(), 1u);
    EXPECT_TRUE(dialog_.isVisible());

    // Button 1087 empties all eight boxes from 1076 to 1083, unchecks both sex buttons and removes
    // the rows.
    Click(1087);
    for (int id = 1076; id <= 1083; ++id)
        EXPECT_TRUE(ui::FindControl<QLineEdit>(&dialog_, id)->text().isEmpty()) << id;
    EXPECT_FALSE(ui::FindControl<QRadioButton>(&dialog_, 1072)->isChecked());
    EXPECT_FALSE(ui::FindControl<QRadioButton>(&dialog_, 1074)->isChecked());
    EXPECT_EQ(dialog_.m_listResult->rowCount(), 0);

    // All boxes empty and no sex: the list keeps its rows.
    Type(1083, "");
    // 090 matches the two 山田 mobiles, 090-1111 and 090-3333.
    Type(1079, "090");
    Click(1085);
    ASSERT_EQ(Column(2).size(), 2u);
    // Searching with every box empty leaves the previous two rows in place instead of listing
    // everyone or no one.
    Type(1079, "");
    Click(1085);
    EXPECT_EQ(Column(2).size(), 2u);
}

TEST_F(Search, PickingARowReturnsItsExaminee)
{
    Type(1076, "山田");
    Click(1085);
    Click(1086); // nothing selected: nothing happens
    EXPECT_TRUE(dialog_.isVisible());
    // Row 1 is 山田 太郎, second in newest-first order. His hidden id, 1, is what m_nExamerID holds
    // after 1086 accepts.
    dialog_.m_listResult->selectRow(1);
    Click(1086);
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(dialog_.m_nExamerID, 1);
}

} // namespace
