/*
 * Drives the CProgress dialog, which runs report generation for m_nMeasID while it advances a
 * progress bar. When generation can run, exec ends Accepted after the bar fills and the report
 * pages are in Temp. When it cannot, exec returns Rejected without the box ever showing, and
 * records "System Error". The fixture sets UTC, the Qt application, a data folder and a fixed
 * clock. It also turns pacing off, and TearDown turns pacing back on.
 */
#include "app/reports/CProgress.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "tests/reports/DataFolder.h"
#include "tests/shell/QtApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

// Notes whether a widget was ever shown.
struct ShowWatcher : QObject {
    bool shown = false;
    // Returns false, so the event still reaches the widget.
    bool eventFilter(QObject*, QEvent* event) override
    {
        shown = shown || event->type() == QEvent::Show;
        return false;
    }
};

class ProgressBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // UTC makes the fixed clock fall on the same date on every machine.
        setenv("TZ", "UTC", 1);
        tzset();
        TestApp();
        ASSERT_TRUE(data_.Ready());
        base::SetFixedClock(1749988800); // 2025-06-15 12:00:00
        base::TakeRecordedMessages();
        CProgress::SetPacing(false);
    }
    void TearDown() override
    {
        CProgress::SetPacing(true);
        base::SetFixedClock(0);
        base::TakeRecordedMessages();
    }

    static void Press(QWidget* target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    DataFolder data_;
};

TEST_F(ProgressBox, RunsTheGenerationToTheEndAndClosesItself)
{
    const int examer = data_.AddExaminee({});
    const int meas = data_.AddMeasurement(examer, NoonOf(2025, 6, 15));

    CProgress box;
    box.m_nMeasID = meas;
    std::vector<int> values;
    bool pokedWhileRunning = false;
    // Records every bar value. On the first step it tries Escape, Return, Enter, close and reject
    // while generation is still running.
    QObject::connect(box.m_progress, &QProgressBar::valueChanged, [&](int v) {
        values.push_back(v);
        if (v == CProgress::kStep) {
            // On the first step, try every way to end the box early.
            Press(&box, Qt::Key_Escape);
            Press(&box, Qt::Key_Return);
            Press(&box, Qt::Key_Enter);
            box.close();
            box.reject();
            pokedWhileRunning = box.isVisible();
        }
    });
    // The box must still end Accepted, and it must have stayed visible through all those attempts.
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_TRUE(pokedWhileRunning);
    EXPECT_FALSE(box.isVisible());

    // 45 steps of 2 from 0 fill the range exactly.
    ASSERT_EQ(values.size(), 46u);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], static_cast<int>(2 * i));
    EXPECT_EQ(box.m_progress->maximum(), 90);
    EXPECT_EQ(box.m_progress->value(), 90);
    EXPECT_TRUE(base::TakeRecordedMessages().empty());
    // Each of these pages must exist in the data folder's Temp directory.
    for (const char* page : {"ResultAll.htm", "ResultOne.htm", "Result01.htm", "Result80.htm"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path("Temp") / page)) << page;
}

TEST_F(ProgressBox, AMeasurementThatCannotBeReportedNeverShowsTheBox)
{
    CProgress box;
    // No measurement with this id is ever added here.
    box.m_nMeasID = 4711;
    ShowWatcher watcher;
    box.installEventFilter(&watcher);
    EXPECT_EQ(box.exec(), QDialog::Rejected);
    EXPECT_FALSE(watcher.shown);
    const auto messages = base::TakeRecordedMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, "System Error");
}

} // namespace
