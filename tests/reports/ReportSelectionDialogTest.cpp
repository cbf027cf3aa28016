/*
 * Drives the two report settings dialogs against the test database: CDlgSetRept's three tick lists
 * and CDlgSetPref's four yes/no radio pairs. Each test builds a dialog and compares what it shows
 * with rows read back through Column, One and StoredTicks. It then clicks cells or buttons and
 * checks the stored values and the messages collected by Messages. The kKinds and kPairs tables
 * tie each control id to its database column, so one loop covers every list or pair. The
 * missing-database tests rename the database away with HideDatabase and rename it back before the
 * next dialog is built.
 */
#include "app/reports/CDlgSetPref.h"
#include "app/reports/CDlgSetRept.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Controls.h"
#include "tests/reports/SettingsTestSupport.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/QtApp.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace settingstest;

namespace {

// Message id both dialogs are expected to show when Data.dll cannot be opened at save time, and
// CDlgSetRept also when it is built.
constexpr int kConnectError = 103;

// Calls TestApp before each test and holds a DataFolder for the test's whole lifetime.
class ReportSelection : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }
    DataFolder folder_;
};

class ReportPreferences : public ReportSelection {};

std::vector<std::string> ListColumn(const QTableWidget* list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts.push_back(list->item(row, column)->text().toStdString());
    return texts;
}

// Searches the number column row by row. A report that is not listed records a failure but still
// returns row 0, so the test goes on against the first row.
int RowOf(const QTableWidget* list, const char* reportNo)
{
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->item(row, CDlgSetRept::kReportNoColumn)->text() == QLatin1String(reportNo))
            return row;
    ADD_FAILURE() << reportNo << " not listed";
    return 0;
}

// "1" or "0" for every report of the kind, in show order, as the database holds them.
std::vector<std::string> StoredTicks(const char* column, const char* sexes)
{
    return Column(std::string("select ") + column + " from ReportList where Sex in (" + sexes + ") order by ShowOrder");
}

// Brings stored flags to the list's spelling: "0" or empty stays "0", and anything else, such as
// the stored true "-1", becomes "1".
std::vector<std::string> AsDigits(std::vector<std::string> flags)
{
    for (std::string& f : flags)
        f = (f == "0" || f.empty()) ? "0" : "1";
    return flags;
}

// exec() of a dialog that should close by itself; one that stays up is closed after a second.
int ExecExpectingNoWindow(QDialog& dialog, bool& cameUp)
{
    // If the dialog is still running after one second, cameUp records whether it was visible and
    // reject ends exec. A dialog that closes itself earlier leaves cameUp false.
    QTimer::singleShot(1000, &dialog, [&dialog, &cameUp] {
        cameUp = dialog.isVisible();
        dialog.reject();
    });
    return dialog.exec();
}

// One tick list: its control id, the ReportList column holding its ticks, and the Sex values,
// written as an SQL list, of the reports it shows.
struct Kind {
    int listId;
    const char* column;
    const char* sexes;
};
constexpr Kind kKinds[] = {
    {1109, "IfShow_M", "'A','M','P'"},
    {1110, "IfShow_F", "'A','F','P'"},
    {1183, "IfShow_C", "'C','P'"},
};

TEST_F(ReportSelection, EachKindListsItsReportsInShowOrderWithTheirOwnTicks)
{
    // Clears two stored ticks so the tick comparison below covers unticked rows and not only
    // ticked ones.
    Exec("update ReportList set IfShow_F=0 where ReportNo='R02'");
    Exec("update ReportList set IfShow_C=0 where ReportNo='R07'");
    CDlgSetRept dlg;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.column);
        auto* list = ui::FindControl<QTableWidget>(&dlg, kind.listId);
        ASSERT_NE(list, nullptr);
        const auto reports = Column(std::string("select ReportNo from ReportList where Sex in (") + kind.sexes +
                                    ") order by ShowOrder");
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(ListColumn(list, CDlgSetRept::kReportNoColumn), reports);
        // The database holds -1 or 0, while the list shows "1" or "0", so the stored values pass
        // through AsDigits first.
        EXPECT_EQ(ListColumn(list, CDlgSetRept::kTickColumn), AsDigits(StoredTicks(kind.column, kind.sexes)));
        // Rows are numbered from 1 to rowCount: a list of 30 rows shows 1 at the top and 30 at the
        // bottom.
        EXPECT_EQ(list->item(0, CDlgSetRept::kNumberColumn)->text(), QStringLiteral("1"));
        EXPECT_EQ(list->item(list->rowCount() - 1, CDlgSetRept::kNumberColumn)->text(),
                  QString::number(list->rowCount()));
    }
    // Spot checks of the audience codes: M, F, C and A each in their own lists, P in all three.
    auto listed = [&dlg](int id, const char* reportNo) {
        const auto numbers = ListColumn(ui::FindControl<QTableWidget>(&dlg, id), CDlgSetRept::kReportNoColumn);
        return std::find(numbers.begin(), numbers.end(), reportNo) != numbers.end();
    };
    EXPECT_TRUE(listed(1109, "R16") && !listed(1110, "R16") && !listed(1183, "R16"));
    EXPECT_TRUE(!listed(1109, "R18") && listed(1110, "R18") && !listed(1183, "R18"));
    EXPECT_TRUE(!listed(1109, "R25") && !listed(1110, "R25") && listed(1183, "R25"));
    EXPECT_TRUE(listed(1109, "R01") && listed(1110, "R01") && !listed(1183, "R01"));
    EXPECT_TRUE(listed(1109, "R02") && listed(1110, "R02") && listed(1183, "R02"));
    EXPECT_EQ(ui::FindControl<QTableWidget>(&dlg, 1109)->horizontalHeaderItem(1)->text().toStdString(),
              res::LoadString(61249));
}

TEST_F(ReportSelection, EveryReportNameShowsWholeBesideItsTick)
{
    CDlgSetRept dlg;
    ShowActive(dlg);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.column);
        auto* list = ui::FindControl<QTableWidget>(&dlg, kind.listId);
        const QFontMetrics metrics(list->font());
        // Each name inside its cell's insets (3 pixels each side) and beside the grid line.
        for (int row = 0; row < list->rowCount(); ++row) {
            const QString name = list->item(row, CDlgSetRept::kNameColumn)->text();
            // Adds 3 pixels of inset on each side plus 1 for the grid line, so a name 120 pixels
            // wide needs a column of at least 127.
            EXPECT_GE(list->columnWidth(CDlgSetRept::kNameColumn), metrics.horizontalAdvance(name) + 7)
                << name.toStdString();
        }
        // The numbers still fit under their title, and the ticks are in sight.
        EXPECT_GE(list->columnWidth(CDlgSetRept::kNumberColumn),
                  list->horizontalHeader()->sectionSizeHint(CDlgSetRept::kNumberColumn));
        // The tick column's right edge (its viewport position plus its width) must not pass the
        // viewport's width, so no tick sits off to the right.
        EXPECT_LE(list->columnViewportPosition(CDlgSetRept::kTickColumn) + list->columnWidth(CDlgSetRept::kTickColumn),
                  list->viewport()->width());
    }
}

TEST_F(ReportSelection, OnlyAClickOnTheTickTurnsItOver)
{
    CDlgSetRept dlg;
    ShowActive(dlg);
    auto* list = ui::FindControl<QTableWidget>(&dlg, 1110);
    const int row = RowOf(list, "R02");
    // Precondition: R02 starts ticked in this list, and the toggles below are read against that.
    ASSERT_EQ(list->item(row, CDlgSetRept::kTickColumn)->text(), QStringLiteral("1"));
    ClickCell(list, row, CDlgSetRept::kNumberColumn);
    ClickCell(list, row, CDlgSetRept::kNameColumn);
    EXPECT_EQ(list->item(row, CDlgSetRept::kTickColumn)->text(), QStringLiteral("1"));
    // A tick click toggles the text between "1" and "0", and a second click restores it.
    ClickCell(list, row, CDlgSetRept::kTickColumn);
    EXPECT_EQ(list->item(row, CDlgSetRept::kTickColumn)->text(), QStringLiteral("0"));
    // Only that list changed.
    EXPECT_EQ(ui::FindControl<QTableWidget>(&dlg, 1109)->item(RowOf(ui::FindControl<QTableWidget>(&dlg, 1109), "R02"),
                                                              CDlgSetRept::kTickColumn)->text(),
              QStringLiteral("1"));
    ClickCell(list, row, CDlgSetRept::kTickColumn);
    EXPECT_EQ(list->item(row, CDlgSetRept::kTickColumn)->text(), QStringLiteral("1"));
}

TEST_F(ReportSelection, SavingWritesEveryRowOfEveryListAndStaysOpen)
{
    CDlgSetRept dlg;
    ShowActive(dlg);
    int finished = 0;
    QObject::connect(&dlg, &QDialog::finished, [&finished] { ++finished; });
    auto* female = ui::FindControl<QTableWidget>(&dlg, 1110);
    ClickCell(female, RowOf(female, "R02"), CDlgSetRept::kTickColumn);
    // Rows the operator did not touch are written too: undo a change made behind the dialog.
    Exec("update ReportList set IfShow_M=0");
    // Drains the messages recorded so far, so the check after OK sees only what saving showed.
    Messages();

    QTest::mouseClick(ui::FindControl<QPushButton>(&dlg, 1), Qt::LeftButton);

    EXPECT_EQ(Messages(), std::vector<std::string>{res::LoadString(61251)});
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.column);
        // After OK the database matches each list row for row, including the male ticks zeroed
        // behind the dialog's back.
        EXPECT_EQ(AsDigits(StoredTicks(kind.column, kind.sexes)),
                  ListColumn(ui::FindControl<QTableWidget>(&dlg, kind.listId), CDlgSetRept::kTickColumn));
    }
    // Ticks are stored as the database's true (-1), which the readers test with "<0".
    EXPECT_EQ(One("select count(*) from ReportList where ReportNo='R02' and IfShow_M<0 and IfShow_C<0"), "1");
    // R02's female tick was cleared by the click, so it is not stored as true.
    EXPECT_EQ(One("select count(*) from ReportList where ReportNo='R02' and IfShow_F<0"), "0");
    // Saving shows its message but neither finishes nor hides the dialog.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(ReportSelection, OnAMissingDatabase)
{
    {
        HideDatabase();
        CDlgSetRept dlg;
        bool cameUp = false;
        // Building the dialog without a database should fail quietly: exec returns Rejected and
        // the dialog never shows, with exactly one connect error.
        EXPECT_EQ(ExecExpectingNoWindow(dlg, cameUp), QDialog::Rejected);
        EXPECT_FALSE(cameUp);
        EXPECT_EQ(Messages(), std::vector<std::string>{res::LoadString(kConnectError)});
        // Puts the database back so the second half can open the dialog normally.
        std::filesystem::rename("Data.dll.away", "Data.dll");
    }
    // Gone between opening and saving: no success, the dialog stays with its ticks.
    CDlgSetRept dlg;
    ShowActive(dlg);
    auto* child = ui::FindControl<QTableWidget>(&dlg, 1183);
    // Toggles the first child row so the check below can tell whether a failed save reloads the
    // list.
    ClickCell(child, 0, CDlgSetRept::kTickColumn);
    const QString tick = child->item(0, CDlgSetRept::kTickColumn)->text();
    HideDatabase();
    dlg.OnBnClickedOk();
    EXPECT_EQ(Messages(), std::vector<std::string>{res::LoadString(kConnectError)});
    EXPECT_TRUE(dlg.isVisible());
    // The failed save keeps the toggled text instead of reloading it from the database.
    EXPECT_EQ(child->item(0, CDlgSetRept::kTickColumn)->text(), tick);
}

// --- report preferences ---

struct PrefButtons {
    int yes;
    int no;
    const char* column;
};
// Each entry holds the ids of one yes/no radio pair and its SetValue column. The order matches the
// flag order in the cases of ShowTheStoredFlags.
constexpr PrefButtons kPairs[] = {
    {1019, 1020, "IfProg"},
    {1111, 1112, "ReportStandard"},
    {1021, 1022, "ReportShuoMing"},
    {1024, 1026, "IfCanChu"},
};

// For an id with no radio button, records a failure and returns nullptr.
QRadioButton* Radio(QDialog& dlg, int id)
{
    auto* button = ui::FindControl<QRadioButton>(&dlg, id);
    EXPECT_NE(button, nullptr) << id;
    return button;
}

TEST_F(ReportPreferences, ShowTheStoredFlags)
{
    // Each case gives the four flags in kPairs order. Any nonzero value, here -1, should check the
    // yes button, and zero should check the no button.
    const std::vector<std::vector<int>> cases = {{-1, -1, -1, 0}, {0, -1, 0, -1}, {-1, 0, -1, 0}, {0, 0, 0, 0}};
    for (const auto& flags : cases) {
        Exec("update SetValue set IfProg=" + std::to_string(flags[0]) + ",ReportStandard=" + std::to_string(flags[1]) +
            ",ReportShuoMing=" + std::to_string(flags[2]) + ",IfCanChu=" + std::to_string(flags[3]));
        CDlgSetPref dlg;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(kPairs[i].column);
            EXPECT_EQ(Radio(dlg, kPairs[i].yes)->isChecked(), flags[static_cast<std::size_t>(i)] != 0);
            EXPECT_EQ(Radio(dlg, kPairs[i].no)->isChecked(), flags[static_cast<std::size_t>(i)] == 0);
        }
    }
}

TEST_F(ReportPreferences, SaveAllFourFlagsAsTrueOrFalseAndClose)
{
    CDlgSetPref dlg; // shipped: yes, yes, yes, words
    ShowActive(dlg);
    // These clicks set IfProg and ReportShuoMing to no and IfCanChu to yes, leaving ReportStandard
    // at its stored value.
    QTest::mouseClick(Radio(dlg, 1020), Qt::LeftButton);
    QTest::mouseClick(Radio(dlg, 1022), Qt::LeftButton);
    QTest::mouseClick(Radio(dlg, 1024), Qt::LeftButton);
    // Each pair keeps one choice and leaves the others alone.
    EXPECT_FALSE(Radio(dlg, 1019)->isChecked());
    EXPECT_TRUE(Radio(dlg, 1111)->isChecked());
    EXPECT_FALSE(Radio(dlg, 1026)->isChecked());

    QTest::mouseClick(ui::FindControl<QPushButton>(&dlg, 1), Qt::LeftButton);

    // Unlike the report lists, OK here accepts and closes the dialog.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    CAdoDatabase db(true);
    ASSERT_TRUE(db.Open("Data.dll") && db.OpenRecordset("select * from SetValue"));
    // Yes is stored as -1 and no as 0, read back through a fresh connection.
    EXPECT_EQ(db.m_pRecordset->GetCollect("IfProg").ToInt(), 0);
    EXPECT_EQ(db.m_pRecordset->GetCollect("ReportStandard").ToInt(), -1);
    EXPECT_EQ(db.m_pRecordset->GetCollect("ReportShuoMing").ToInt(), 0);
    EXPECT_EQ(db.m_pRecordset->GetCollect("IfCanChu").ToInt(), -1);
    // Readers test true with "<0", so the same result is checked in that form too.
    EXPECT_EQ(One("select count(*) from SetValue where ReportStandard<0 and IfCanChu<0 and not IfProg<0"), "1");
}

TEST_F(ReportPreferences, WithoutASettingsRowChooseNothingAndSaveNothing)
{
    // With no SetValue row the dialog checks neither button of any pair, and OK inserts nothing
    // and shows no message.
    Exec("delete from SetValue");
    CDlgSetPref dlg;
    for (const auto& pair : kPairs) {
        EXPECT_FALSE(Radio(dlg, pair.yes)->isChecked());
        EXPECT_FALSE(Radio(dlg, pair.no)->isChecked());
    }
    dlg.show();
    dlg.OnBnClickedOk();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(One("select count(*) from SetValue"), "0");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ReportPreferences, OnAMissingDatabase)
{
    {
        HideDatabase();
        CDlgSetPref dlg;
        bool cameUp = false;
        // As with the report dialog, building without a database rejects without showing. No
        // message is checked in this half.
        EXPECT_EQ(ExecExpectingNoWindow(dlg, cameUp), QDialog::Rejected);
        EXPECT_FALSE(cameUp);
        std::filesystem::rename("Data.dll.away", "Data.dll");
    }
    CDlgSetPref dlg;
    dlg.show();
    Radio(dlg, 1020)->setChecked(true);
    HideDatabase();
    // Drains messages from the first half so only the save's error is compared.
    Messages();
    dlg.OnBnClickedOk();
    EXPECT_EQ(Messages(), std::vector<std::string>{res::LoadString(kConnectError)});
    EXPECT_TRUE(dlg.isVisible());
    // The failed save leaves the dialog open with the operator's choice intact.
    EXPECT_TRUE(Radio(dlg, 1020)->isChecked());
}

} // namespace
