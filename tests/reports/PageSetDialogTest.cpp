/*
 * Tests how header and footer texts carry their alignment as &b codes, and the page setup dialog
 * that edits them. Centred text is wrapped in &b on both sides, right text gets a leading &b, and
 * left text is stored as typed. Reading back takes a surrounding pair as centred and a leading &b
 * as right, so codes a user typed change the alignment when the text returns. The dialog decodes
 * the SetValue row into three radio buttons and an edit per text. On OK it writes the coded texts
 * to the database first and the settings file second. Failure cases cover a missing settings row,
 * an unwritable settings file and a missing database.
 */
#include "app/reports/CDlgPageSet.h"
#include "platform/base/Settings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Controls.h"
#include "platform/web/PageSetup.h"
#include "tests/reports/SettingsTestSupport.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/QtApp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace settingstest;

// Makes gtest print a PageText as its alignment name and quoted text; the names follow the enum
// order left, centre, right.
void PrintTo(const PageText& p, std::ostream* os)
{
    const char* names[] = {"left", "centre", "right"};
    *os << names[static_cast<int>(p.align)] << " \"" << p.text.toStdString() << "\"";
}

namespace {

TEST(PageText, AlignmentCodes)
{
    const struct {
        PageText page;
        const char* stored;
        PageText reread;
    } cases[] = {
        {{PageAlign::Left, "健康分析"}, "健康分析", {PageAlign::Left, "健康分析"}},
        {{PageAlign::Center, "健康分析"}, "&b健康分析&b", {PageAlign::Center, "健康分析"}},
        {{PageAlign::Right, "健康分析"}, "&b健康分析", {PageAlign::Right, "健康分析"}},
        // Typed codes stay as typed, and are read as codes when they come back.
        {{PageAlign::Left, "&bX"}, "&bX", {PageAlign::Right, "X"}},
        {{PageAlign::Left, "X&b"}, "X&b", {PageAlign::Left, "X&b"}},
        {{PageAlign::Left, "&w&bPage &p"}, "&w&bPage &p", {PageAlign::Left, "&w&bPage &p"}},
        // Empty texts: centred gives two codes, right one, and both read back as centred.
        {{PageAlign::Center, ""}, "&b&b", {PageAlign::Center, ""}},
        {{PageAlign::Right, ""}, "&b", {PageAlign::Center, ""}},
        {{PageAlign::Left, ""}, "", {PageAlign::Left, ""}},
        {{PageAlign::Center, "&b"}, "&b&b&b", {PageAlign::Center, "&b"}},
        {{PageAlign::Right, "a&b"}, "&ba&b", {PageAlign::Center, "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(EncodePageText(c.page).toStdString(), c.stored);
        EXPECT_EQ(DecodePageText(QString::fromUtf8(c.stored)), c.reread);
    }
    // Shorter than two codes: nothing between them.
    EXPECT_EQ(DecodePageText(QStringLiteral("&b&")), (PageText{PageAlign::Right, QStringLiteral("&")}));
}

class PageSetDialog : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }

    // Controls are found by their dialog ids.
    static QRadioButton* Radio(QDialog& dlg, int id) { return ui::FindControl<QRadioButton>(&dlg, id); }
    static QLineEdit* Edit(QDialog& dlg, int id) { return ui::FindControl<QLineEdit>(&dlg, id); }
    // Which of the three buttons from `first` is chosen: 0 left, 1 centre, 2 right, -1 none, -2 several.
    static int Chosen(QDialog& dlg, int first)
    {
        int chosen = -1;
        for (int i = 0; i < 3; ++i)
            if (Radio(dlg, first + i)->isChecked())
                chosen = chosen == -1 ? i : -2;
        return chosen;
    }

    DataFolder folder_;
};

TEST_F(PageSetDialog, OpensWithTheStoredTextsDecoded)
{
    // The header is centred and the footer right-aligned.
    Exec("update SetValue set PageHead='&b健康分析レポート&b', PageFoot='&bクリニック'");
    CDlgPageSet dlg;
    EXPECT_EQ(Chosen(dlg, 1096), 1);
    EXPECT_EQ(Edit(dlg, 1099)->text(), QStringLiteral("健康分析レポート"));
    EXPECT_EQ(Chosen(dlg, 1100), 2);
    EXPECT_EQ(Edit(dlg, 1103)->text(), QStringLiteral("クリニック"));

    // A NULL header opens as left with empty text; an uncoded footer opens as left, as typed.
    Exec("update SetValue set PageHead=NULL, PageFoot='左'");
    CDlgPageSet again;
    EXPECT_EQ(Chosen(again, 1096), 0);
    EXPECT_EQ(Edit(again, 1099)->text(), QString());
    EXPECT_EQ(Chosen(again, 1100), 0);
    EXPECT_EQ(Edit(again, 1103)->text(), QStringLiteral("左"));
}

TEST_F(PageSetDialog, SaveWritesTheCodedTextsToTheDatabaseAndTheSettingsFile)
{
    CDlgPageSet dlg;
    ShowActive(dlg);
    // 1098 is the third header button: right.
    QTest::mouseClick(Radio(dlg, 1098), Qt::LeftButton);
    Edit(dlg, 1099)->setText(QString());
    // The quotes and apostrophe must reach the SQL and the settings file unchanged, as the
    // expected strings below show.
    Type(Edit(dlg, 1099), QStringLiteral("O'Hara \"健康\" クリニック"));
    // 1101 is the second footer button: centre.
    QTest::mouseClick(Radio(dlg, 1101), Qt::LeftButton);
    Edit(dlg, 1103)->setText(QStringLiteral("&p / &P"));

    // Control id 1 is the OK button.
    QTest::mouseClick(ui::FindControl<QPushButton>(&dlg, 1), Qt::LeftButton);

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const std::string header = "&bO'Hara \"健康\" クリニック";
    const std::string footer = "&b&p / &P&b";
    EXPECT_EQ(One("select PageHead from SetValue"), header);
    EXPECT_EQ(One("select PageFoot from SetValue"), footer);
    EXPECT_EQ(base::ReadSetting(web::kHeaderSetting, "<none>"), header);
    EXPECT_EQ(base::ReadSetting(web::kFooterSetting, "<none>"), footer);
    EXPECT_TRUE(Messages().empty());

    // And it opens again as it was saved.
    CDlgPageSet again;
    EXPECT_EQ(again.Header(), (PageText{PageAlign::Right, QStringLiteral("O'Hara \"健康\" クリニック")}));
    EXPECT_EQ(again.Footer(), (PageText{PageAlign::Center, QStringLiteral("&p / &P")}));
}

TEST_F(PageSetDialog, EmptyTextsAreWrittenEmptyNotLeftToTheDefault)
{
    CDlgPageSet dlg;
    // Left with empty texts encodes to empty strings.
    Radio(dlg, 1096)->setChecked(true);
    Edit(dlg, 1099)->clear();
    Edit(dlg, 1103)->clear();
    dlg.OnBnClickedOk();
    EXPECT_EQ(base::ReadSetting(web::kHeaderSetting, "<none>"), "");
    EXPECT_EQ(base::ReadSetting(web::kFooterSetting, "<none>"), "");
}

TEST_F(PageSetDialog, WithoutASettingsRowTheErrorIsShownAndPrintingStillGetsTheTexts)
{
    Exec("delete from SetValue");
    CDlgPageSet dlg;
    dlg.show();
    // Without a row, the header group opens as left.
    EXPECT_EQ(Chosen(dlg, 1096), 0);
    Edit(dlg, 1099)->setText(QStringLiteral("ヘッダー"));
    QTest::mouseClick(Radio(dlg, 1102), Qt::LeftButton);
    Edit(dlg, 1103)->setText(QStringLiteral("フッター"));
    dlg.OnBnClickedOk();
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].empty());
    // The database keeps no row, but the printed header and footer are
    // written and the dialog closes.
    EXPECT_EQ(base::ReadSetting(web::kHeaderSetting, "<none>"), "ヘッダー");
    // The right-aligned footer gets its leading code.
    EXPECT_EQ(base::ReadSetting(web::kFooterSetting, "<none>"), "&bフッター");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The update found no row and added none.
    EXPECT_EQ(One("select count(*) from SetValue"), "0");
}

TEST_F(PageSetDialog, AnUnwritableSettingsFileKeepsTheDialogOpen)
{
    CDlgPageSet dlg;
    dlg.show();
    Edit(dlg, 1103)->setText(QStringLiteral("フッター"));
    ::setenv("QUILLANE_SETTINGS", "/dev/null/quillane.ini", 1);
    dlg.OnBnClickedOk();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Open Registry Failed"});
    // The dialog stays open and is not accepted.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // The database was written before.
    EXPECT_EQ(One("select PageFoot from SetValue"), "フッター");
}

TEST_F(PageSetDialog, AMissingDatabaseOpensEmptyAndSavesNothing)
{
    HideDatabase();
    CDlgPageSet dlg;
    dlg.show();
    // Without a database, no button in either group is checked.
    EXPECT_EQ(Chosen(dlg, 1096), -1);
    EXPECT_EQ(Chosen(dlg, 1100), -1);
    EXPECT_TRUE(Edit(dlg, 1099)->text().isEmpty());
    // Drains the message shown while opening, so the next check sees only the save's.
    Messages();
    Edit(dlg, 1099)->setText(QStringLiteral("X"));
    dlg.OnBnClickedOk();
    EXPECT_EQ(Messages(), std::vector<std::string>{res::LoadString(103)});
    EXPECT_TRUE(dlg.isVisible());
    // The settings file is left without a header.
    EXPECT_EQ(base::ReadSetting(web::kHeaderSetting, "<none>"), "<none>");
}

} // namespace
