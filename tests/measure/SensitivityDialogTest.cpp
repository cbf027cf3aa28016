/*
 * Checks the sensitivity dialog against the SetValue table. The slider opens on the stored
 * MachineLM held within 10 to 30; button 1 saves what the slider shows and records a success hint,
 * button 2 closes without saving. A saved value shows in the next CHidDevice, whose threshold is
 * 0x60 plus it.
 */
#include "app/measure/CDlgSetSens.h"

#include "app/measure/CHidDevice.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/ui/Controls.h"
#include "tests/shell/DataFolder.h"
#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

class Sensitivity : public ::testing::Test {
protected:
    // Other tests of this binary build the frame, which holds web views.
    void SetUp() override { WebApp(); }

    // Runs one statement on a new connection; false if the file does not open or the statement
    // fails.
    static bool Run(const std::string& sql)
    {
        CAdoDatabase db;
        return db.Open("Data.dll") && db.Execute(sql);
    }
    static std::int64_t Stored()
    {
        CAdoDatabase db;
        EXPECT_TRUE(db.Open("Data.dll"));
        EXPECT_TRUE(db.OpenRecordset("select MachineLM from SetValue"));
        return db.m_pRecordset->GetCollect("MachineLM").ToInt();
    }
    static void Save(CDlgSetSens& dlg) { ui::FindControl<QPushButton>(&dlg, 1)->click(); }

    DataFolder folder_;
};

TEST_F(Sensitivity, ShowsTheStoredValueWithinTheSliderRangeAndSavesWhatItShows)
{
    struct Case {
        const char* name;
        const char* prepare; // SQL run before the dialog opens
        int shown;
    } cases[] = {
        {"shipped value", nullptr, 20},   {"stored 25", "update SetValue set MachineLM=25", 25},
        {"below", "update SetValue set MachineLM=3", 10}, {"above", "update SetValue set MachineLM=99", 30},
        {"empty", "update SetValue set MachineLM=NULL", 10},
    };
    // The cases share one database and run in order, so the shipped value must come first, before
    // any save changes it; out-of-range values show as the nearer end (3 as 10, 99 as 30) and NULL
    // as 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare) {
            ASSERT_TRUE(Run(c.prepare));
        }
        CDlgSetSens dlg;
        EXPECT_EQ(dlg.m_slider->value(), c.shown);
        EXPECT_EQ(dlg.m_slider->minimum(), 10);
        EXPECT_EQ(dlg.m_slider->maximum(), 30);
        Save(dlg);
        EXPECT_EQ(Stored(), c.shown);
        const auto shown = base::TakeRecordedMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "セーブに成功！");
        EXPECT_EQ(shown[0].caption, "ヒント");
        EXPECT_EQ(shown[0].flags, base::MbIconInformation);
    }
}

TEST_F(Sensitivity, SavingStaysOpenAndAppliesFromTheNextDetector)
{
    CDlgSetSens dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("感度の調整"));
    EXPECT_TRUE(dlg.m_stExplain->text().startsWith(QStringLiteral("感度調整とは、調整装置の検出ロッドの感度を指します。")));
    dlg.show();
    for (int value : {30, 10}) {
        dlg.m_slider->setValue(value);
        Save(dlg);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(base::TakeRecordedMessages().size(), 1u);
        // Only a newly built device is checked: after saving 30 its threshold is 0x60 + 30.
        EXPECT_EQ(CHidDevice().m_threshold, 0x60 + value);
    }
    // Closing without saving keeps what was stored.
    dlg.m_slider->setValue(17);
    ui::FindControl<QPushButton>(&dlg, 2)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Stored(), 10);
}

TEST_F(Sensitivity, WithoutTheSettingsRowItShowsTwentyAndAFailedSaveSaysNoSuccess)
{
    // With the table dropped, the dialog still opens on 20 and saving must not report success.
    ASSERT_TRUE(Run("drop table SetValue"));
    CDlgSetSens dlg;
    EXPECT_EQ(dlg.m_slider->value(), 20);
    base::TakeRecordedMessages();
    Save(dlg);
    for (const auto& m : base::TakeRecordedMessages())
        EXPECT_NE(m.text, "セーブに成功！");
}

} // namespace
