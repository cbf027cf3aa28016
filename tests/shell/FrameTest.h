#pragma once
#include "app/shell/CMainFrame.h"
#include "platform/base/Messages.h"
#include "platform/hid/simulated/SimulatedDetector.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/QtApp.h"

#include <gtest/gtest.h>

#include <memory>

// The main frame, shown, over a data folder of its own, with the simulated
// detector reset around it; the messages shown while it was made are
// dropped. Any question the frame asks as it goes is answered Yes. A test
// whose frame must show web pages makes the web application before SetUp.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        hid::sim::Reset();
        frame_ = std::make_unique<CMainFrame>();
        frame_->show();
        base::TakeRecordedMessages();
    }
    void TearDown() override
    {
        base::SetRecordedAnswer(base::IdYes);
        frame_.reset();
        hid::sim::Reset();
    }

    DataFolder folder_;
    std::unique_ptr<CMainFrame> frame_;
};
