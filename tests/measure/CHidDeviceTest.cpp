/*
 * Tests the detector driver CHidDevice and the choice of HID backend against a simulated detector.
 * The simulator's state holds attachment, ids, a contact script, injected failures and the reports
 * written, and each fixture test resets it before and after. Tests call ProbeDevice and
 * ResetDevice or CHidDevice::Cycle, then check the 32-byte reports taken from the simulator.
 * Sensitivity is stored in the SetValue table opened from "Data.dll".
 */
#include "app/measure/CHidDevice.h"

#include "app/shell/CAdoDatabase.h"
#include "platform/base/Settings.h"
#include "platform/hid/Device.h"
#include "platform/hid/simulated/SimulatedDetector.h"
#include "tests/shell/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using Report = std::vector<std::uint8_t>;

// Gives a zeroed 32-byte report with the listed bytes set; for example, {{1, 1}, {3, 3}} sets byte
// 1 to 1 and byte 3 to 3.
Report Bytes(std::initializer_list<std::pair<int, std::uint8_t>> set)
{
    Report r(32, 0);
    for (const auto& [index, value] : set)
        r[static_cast<std::size_t>(index)] = value;
    return r;
}

void SetSensitivity(int value)
{
    CAdoDatabase db;
    ASSERT_TRUE(db.Open("Data.dll"));
    // Sets MachineLM in every row of SetValue, since the update has no condition.
    ASSERT_TRUE(db.Execute("update SetValue set MachineLM=?", {db::Variant::Integer(value)}));
}

class Detector : public ::testing::Test {
protected:
    void SetUp() override { hid::sim::Reset(); }
    void TearDown() override { hid::sim::Reset(); }
    DataFolder folder_;
};

TEST_F(Detector, ProbeSendsTheStartReportAndRestSendsTheRestReport)
{
    // The probe writes the start report (byte 1 = 1, byte 3 = 3) and the reset writes byte 1 = 1
    // only, so there are exactly two writes.
    EXPECT_TRUE(ProbeDevice());
    ResetDevice();
    const auto writes = hid::sim::TakeWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], Bytes({{1, 1}, {3, 3}}));
    EXPECT_EQ(writes[1], Bytes({{1, 1}}));
}

TEST_F(Detector, ProbeFindsOnlyThePresentDetectorWithBothIds)
{
    struct Case {
        const char* name;
        bool attached;
        std::uint16_t product;
        bool found;
    } cases[] = {
        {"attached", true, 0x0808, true},
        {"unplugged", false, 0x0808, false},
        {"same maker, other product", true, 0x0809, false},
    };
    // The vendor id stays 0x5608. When the device is unplugged or has product 0x0809, the probe
    // fails and the reset then writes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hid::sim::Reset();
        hid::sim::SetAttached(c.attached);
        hid::sim::SetIds(0x5608, c.product);
        EXPECT_EQ(ProbeDevice(), c.found);
        ResetDevice();
        EXPECT_EQ(hid::sim::TakeWrites().size(), c.found ? 2u : 0u);
    }
}

TEST_F(Detector, ProbeReportsTheDetectorFoundEvenWhenTheStartReportFails)
{
    // A failed start report still leaves the probe true, and the failed write is not recorded.
    hid::sim::FailNextWrite();
    EXPECT_TRUE(ProbeDevice());
    EXPECT_TRUE(hid::sim::TakeWrites().empty());
}

TEST_F(Detector, ThresholdIsTheBasePlusTheStoredSensitivity)
{
    struct Case {
        int sensitivity;
        std::uint8_t threshold;
    } cases[] = {{10, 106}, {20, 116}, {30, 126}};
    // The threshold is 96 plus the stored sensitivity: 10 gives 106, and 30 gives 126.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        SetSensitivity(c.sensitivity);
        CHidDevice device;
        EXPECT_EQ(device.m_threshold, c.threshold);
    }

    // With 20 (threshold 116): 115 is contact, 116 is not.
    SetSensitivity(20);
    // A reading below the threshold means contact: 115 < 116 is contact, and 116 itself is not.
    hid::sim::SetContactScript({115, 116});
    CHidDevice device;
    ASSERT_TRUE(device.Open());
    EXPECT_EQ(device.ReadContact(), CHidDevice::ReadResult::Contact);
    EXPECT_EQ(device.ReadContact(), CHidDevice::ReadResult::NoContact);
}

TEST_F(Detector, WithoutTheDatabaseTheBaseThresholdHolds)
{
    std::filesystem::remove("Data.dll");
    CHidDevice device;
    // With the database removed, no sensitivity is added to the base of 0x60 (96).
    EXPECT_EQ(device.m_threshold, 0x60);
}

TEST_F(Detector, ScanCycleBlinksEveryEightCyclesAndShowsProgressOnContact)
{
    CHidDevice device;
    // Cycles 0 to 17 with the palm on: each cycle writes the blink report, then the progress report.
    for (int cycle = 0; cycle < 18; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(device.Cycle(cycle), CHidDevice::CycleResult::Contact);
        const auto writes = hid::sim::TakeWrites();
        ASSERT_EQ(writes.size(), 2u);
        const std::uint8_t blink = (cycle < 8 || cycle >= 16) ? 0x80 : 0x00;
        EXPECT_EQ(writes[0][6], blink);
        EXPECT_EQ(writes[1][6], blink);
        EXPECT_EQ(writes[1][1], 1);
        EXPECT_EQ(writes[1][3], 3);
    }
}

TEST_F(Detector, ContactProgressSetsLedStepAndSecondsDigits)
{
    struct Case {
        int counted;
        std::uint8_t led, units, tens;
    } cases[] = {
        {0, 0x80, 0, 0},   {4, 0x80, 0, 0},   {5, 0xC0, 0, 0},   {10, 0xE0, 1, 0},
        {25, 0xFC, 2, 0},  {30, 0x80, 3, 0},  {15, 0xF0, 1, 0},  {123, 0x80, 2, 1}, {600, 0x80, 0, 6},
    };
    // In these cases byte 2 gains one bit for each five counted and starts over every 30 (4 gives
    // 0x80, 5 gives 0xC0, 25 gives 0xFC, 30 and 600 give 0x80). Bytes 4 and 5 are the ones and
    // tens of counted / 10: 123 gives 12, so units 2 and tens 1. Bytes 7 to 31 stay zero.
    CHidDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted);
        ASSERT_EQ(device.Cycle(c.counted), CHidDevice::CycleResult::Contact);
        const Report last = hid::sim::TakeWrites().back();
        EXPECT_EQ(last[2], c.led);
        EXPECT_EQ(last[4], c.units);
        EXPECT_EQ(last[5], c.tens);
        for (std::size_t i = 7; i < 32; ++i)
            EXPECT_EQ(last[i], 0) << "byte " << i;
    }
}

TEST_F(Detector, NoContactWritesOnceAndKeepsTheProgressBytes)
{
    // Cycle 12 sets LED 0xE0 and one second. The no-contact cycle 13 then writes a single report
    // that keeps those bytes.
    hid::sim::SetContactScript({hid::sim::kPalmHeld, hid::sim::kNoPalm});
    CHidDevice device;
    ASSERT_EQ(device.Cycle(12), CHidDevice::CycleResult::Contact);
    hid::sim::TakeWrites();
    ASSERT_EQ(device.Cycle(13), CHidDevice::CycleResult::NoContact);
    const auto writes = hid::sim::TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0][2], 0xE0);
    EXPECT_EQ(writes[0][4], 1);
}

TEST_F(Detector, SilentDetectorCountsAsNoContactWithinTheReadBound)
{
    // No data within the read timeout counts as no contact. The timeout must be between 1 and 500
    // ms, and the device stays open.
    hid::sim::SetSilent(true);
    CHidDevice device;
    EXPECT_EQ(device.Cycle(0), CHidDevice::CycleResult::NoContact);
    EXPECT_EQ(hid::sim::LastReadTimeout(), CHidDevice::kReadTimeoutMs);
    EXPECT_GT(CHidDevice::kReadTimeoutMs, 0);
    EXPECT_LE(CHidDevice::kReadTimeoutMs, 500);
    EXPECT_TRUE(device.m_bOpened); // silence is not a failure
}

TEST_F(Detector, FailedReadOrWriteClosesAndTheNextCycleReopens)
{
    // A failed read or write closes the device. The next cycle opens it again and reads contact,
    // but reports NotFound once the detector is detached.
    CHidDevice device;
    hid::sim::FailNextRead();
    EXPECT_EQ(device.Cycle(0), CHidDevice::CycleResult::Failed);
    EXPECT_FALSE(device.m_bOpened);
    EXPECT_EQ(device.Cycle(0), CHidDevice::CycleResult::Contact);

    hid::sim::FailNextWrite();
    EXPECT_EQ(device.Cycle(1), CHidDevice::CycleResult::Failed);
    EXPECT_FALSE(device.m_bOpened);

    hid::sim::SetAttached(false);
    EXPECT_EQ(device.Cycle(1), CHidDevice::CycleResult::NotFound);
}

TEST(DetectorBackend, ChosenByTheEnvironmentThenTheSetting)
{
    DataFolder folder;
    ::unsetenv("QUILLANE_DETECTOR");
    // With no environment variable, the stored setting decides, and the default is hidraw. The
    // variable overrides the setting either way.
    EXPECT_EQ(hid::SelectedBackend(), hid::Backend::Hidraw);
    ASSERT_TRUE(base::WriteSetting("Detector/Backend", "simulated"));
    EXPECT_EQ(hid::SelectedBackend(), hid::Backend::Simulated);
    ::setenv("QUILLANE_DETECTOR", "hidraw", 1);
    EXPECT_EQ(hid::SelectedBackend(), hid::Backend::Hidraw);
    ::setenv("QUILLANE_DETECTOR", "simulated", 1);
    EXPECT_EQ(hid::SelectedBackend(), hid::Backend::Simulated);
}

TEST(DetectorBackend, HidrawWithoutTheDeviceSaysWhy)
{
    DataFolder folder;
    ::setenv("QUILLANE_DETECTOR", "hidraw", 1);
    // A product id no device has: never found, and the reason is given.
    std::string error;
    // Product 0xFFFE matches no device, so Open returns null and fills in the reason.
    EXPECT_EQ(hid::Open(0x5608, 0xFFFE, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
