/*
 * Drives the advice dialog as a user would and checks it against the Product table. The fixture
 * opens the dialog anew for each test, counts how often it finishes, and wraps the lookups the
 * tests share. List 1093 holds type A rows and list 1094 holds type B rows. Clicking an advice
 * cell opens the editor 1095 over that cell. Button 3 writes every edited cell to the database.
 * The tests also cover a closing key, a row deleted before saving and an unreachable database.
 */
#include "app/reports/CDlgSuggest.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Controls.h"
#include "tests/reports/SettingsTestSupport.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/QtApp.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace settingstest;

namespace {

class AdviceEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        dlg_ = std::make_unique<CDlgSuggest>();
        // Each finished signal counts once, whether the dialog was accepted or rejected, so a test
        // can tell that the dialog closed exactly once and not twice.
        QObject::connect(dlg_.get(), &QDialog::finished, [this] { ++finished_; });
        ShowActive(*dlg_);
        Messages();
    }

    QTableWidget* List(int id) { return ui::FindControl<QTableWidget>(dlg_.get(), id); }
    QPlainTextEdit* Editor() { return ui::FindControl<QPlainTextEdit>(dlg_.get(), 1095); }
    QString Cell(int id, int row) { return List(id)->item(row, CDlgSuggest::kAdviceColumn)->text(); }
    void Save() { QTest::mouseClick(ui::FindControl<QPushButton>(dlg_.get(), 3), Qt::LeftButton); }
    // Reads the advice stored for one report number and type, straight from the database rather
    // than from the dialog.
    static std::string Stored(const char* reportNo, const char* type)
    {
        return One("select Suggest from Product where ReportNo=? and Type=?",
                   {db::Variant::Text(reportNo), db::Variant::Text(type)});
    }
    // Opens the editor on an advice cell and types over its (selected) text.
    void TypeInto(int id, int row, const QString& text)
    {
        ClickCell(List(id), row, CDlgSuggest::kAdviceColumn);
        ASSERT_TRUE(Editor()->isVisible());
        ASSERT_TRUE(Editor()->hasFocus());
        Type(Editor(), text);
    }

    // Members are destroyed in reverse order, so the dialog is destroyed before the data folder.
    DataFolder folder_;
    std::unique_ptr<CDlgSuggest> dlg_;
    int finished_ = 0;
};

TEST_F(AdviceEditor, ListsTheAdviceOfEachTypeInReportOrder)
{
    const struct {
        int id;
        const char* type;
    } lists[] = {{1093, "A"}, {1094, "B"}};
    // Each list must match the database ordered by report number. The first column counts from 1,
    // so row 0 shows "1".
    for (const auto& l : lists) {
        SCOPED_TRACE(l.type);
        const auto numbers = Column("select ReportNo from Product where Type=? order by ReportNo", {db::Variant::Text(l.type)});
        const auto advice = Column("select Suggest from Product where Type=? order by ReportNo", {db::Variant::Text(l.type)});
        QTableWidget* list = List(l.id);
        ASSERT_EQ(static_cast<std::size_t>(list->rowCount()), numbers.size());
        // Without this check an empty list would pass the row loop without testing anything.
        ASSERT_FALSE(numbers.empty());
        for (int row = 0; row < list->rowCount(); ++row) {
            const auto r = static_cast<std::size_t>(row);
            EXPECT_EQ(list->item(row, CDlgSuggest::kNumberColumn)->text(), QString::number(row + 1));
            EXPECT_EQ(list->item(row, CDlgSuggest::kReportNoColumn)->text().toStdString(), numbers[r]);
            EXPECT_EQ(Cell(l.id, row).toStdString(), advice[r]);
        }
    }
    EXPECT_EQ(List(1094)->item(0, CDlgSuggest::kSystemColumn)->text().toStdString(),
              One("select System from Product where ReportNo='R01' and Type='B'"));
    EXPECT_EQ(List(1093)->horizontalHeaderItem(2)->text().toStdString(), res::LoadString(61241));
    EXPECT_FALSE(Editor()->isVisible());
}

TEST_F(AdviceEditor, TypedTextWithQuotesAndLineBreaksIsSavedAsTypedAndTheDialogCloses)
{
    // Read before saving, to prove that the save writes only the edited row (R01, row 0) and
    // leaves its neighbour alone.
    const std::string untouched = Stored("R02", "B");
    // Quotes, a semicolon, comment dashes, a line break and %s must all be stored exactly as
    // typed.
    const QString typed = QStringLiteral("O'Neil said \"rest\";\n-- 水分をとる %s");
    TypeInto(1094, 0, typed);
    // The editor lies over the clicked cell.
    const QRect cell = List(1094)->visualRect(List(1094)->model()->index(0, CDlgSuggest::kAdviceColumn));
    EXPECT_TRUE(QRect(List(1094)->viewport()->mapTo(dlg_.get(), cell.topLeft()), cell.size())
                    .contains(Editor()->geometry().center()));

    Save(); // the button takes the focus, the editor hands its text to the list first

    EXPECT_EQ(Stored("R01", "B"), typed.toStdString());
    EXPECT_EQ(Stored("R02", "B"), untouched);
    EXPECT_EQ(finished_, 1);
    EXPECT_FALSE(dlg_->isVisible());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AdviceEditor, ASecondCellTakesTheFirstCellsTextBackBeforeTheEditorMoves)
{
    TypeInto(1093, 2, QStringLiteral("一つ目"));
    TypeInto(1094, 1, QStringLiteral("二つ目"));
    EXPECT_EQ(Cell(1093, 2), QStringLiteral("一つ目"));
    // After the second click the dialog records the edited row as 1, which is where the editor now
    // sits.
    EXPECT_EQ(dlg_->m_bEditTrend, 1);
    EXPECT_EQ(dlg_->m_nEditRowTrend, 1);
    // Other columns do not open the editor: the click only takes the text back.
    ClickCell(List(1094), 3, CDlgSuggest::kSystemColumn);
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(Cell(1094, 1), QStringLiteral("二つ目"));
    // Nothing reaches the database before the save.
    EXPECT_NE(Stored("R03", "A"), "一つ目");
}

TEST_F(AdviceEditor, EnterDoesNothingAndEscapeClosesWithoutWriting)
{
    const std::string before = Stored("R01", "A");
    TypeInto(1093, 0, QStringLiteral("捨てる"));
    // A click on the number column closes the editor and puts its text back into row 0, without
    // opening the editor on row 1.
    ClickCell(List(1093), 1, CDlgSuggest::kNumberColumn);
    ASSERT_EQ(Cell(1093, 0), QStringLiteral("捨てる"));

    QTest::keyClick(List(1093), Qt::Key_Return);
    EXPECT_EQ(finished_, 0);
    EXPECT_TRUE(dlg_->isVisible());

    QTest::keyClick(List(1093), Qt::Key_Escape);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(Stored("R01", "A"), before);
}

TEST_F(AdviceEditor, ARowGoneFromTheDatabaseIsReportedAndNotCreatedTheOthersAreSaved)
{
    // Row 3 of list A is then R04. Saving must report the missing R03 once, must not insert it
    // again, must still write R04, and must close the dialog.
    Exec("delete from Product where ReportNo='R03' and Type='A'");
    TypeInto(1093, 3, QStringLiteral("新しい助言"));
    Save();
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].empty());
    EXPECT_EQ(One("select count(*) from Product where ReportNo='R03' and Type='A'"), "0");
    EXPECT_EQ(Stored("R04", "A"), "新しい助言");
    EXPECT_EQ(finished_, 1);
}

TEST_F(AdviceEditor, AMissingDatabaseKeepsTheDialogOpen)
{
    TypeInto(1094, 0, QStringLiteral("残す"));
    // With the database unreachable, the save shows message 103, leaves the dialog open and keeps
    // the typed text.
    HideDatabase();
    Save();
    EXPECT_EQ(Messages(), std::vector<std::string>{res::LoadString(103)});
    EXPECT_EQ(finished_, 0);
    EXPECT_EQ(Cell(1094, 0), QStringLiteral("残す"));
}

} // namespace
