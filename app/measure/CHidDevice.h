#pragma once
#include "platform/hid/Device.h"

#include <cstdint>
#include <memory>

// The hand detector: one open device and the output report it is sent.
// Always a local object of the function or thread that uses it.
class CHidDevice {
public:
    static constexpr int kReportSize = 32;
    // A read that brings no report within this bound counts as no contact, so a
    // silent detector never holds up the scan loop (and Cancel) for long.
    static constexpr int kReadTimeoutMs = 500;

    // Sets the fields and reads the sensitivity from "Data.dll" in the current folder.
    CHidDevice();
    ~CHidDevice();
    CHidDevice(const CHidDevice&) = delete;
    CHidDevice& operator=(const CHidDevice&) = delete;

    // Opens the first present detector; returns m_bOpened.
    bool Open();
    // Closes the device; callers clear m_bOpened themselves.
    void Close();

    // Writes m_outReport whole. A failure closes the device and clears m_bOpened.
    bool Write();

    enum class ReadResult { Failed, NoContact, Contact };
    // Reads one input report and compares its byte 2 with the threshold. No report
    // within kReadTimeoutMs is no contact; a failure closes the device.
    ReadResult ReadContact();

    // Byte 6: the blink lamp, on for eight cycles, off for the next eight; counts the cycle.
    void SetBlink();
    // Bytes 2, 4 and 5 for a contact reading after `counted` earlier ones:
    // the LED step, and the units and tens digits of the elapsed seconds.
    void SetContactProgress(int counted);

    enum class CycleResult { NotFound, Failed, NoContact, Contact };
    // One cycle of the scan loop's talk with the detector: open it when it is not
    // open, blink, write, read, and on contact show the progress of `counted`
    // earlier readings and write again (a failure of that write closes the device
    // but the reading still counts).
    CycleResult Cycle(int counted);

    std::int32_t m_nTick = 0;
    bool m_bOpened = false;
    std::unique_ptr<hid::Device> m_hDevice;
    std::uint8_t m_outReport[kReportSize] = {};
    std::uint8_t m_ledSteps[6] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    std::uint8_t m_blink[2] = {0x80, 0x00};
    std::uint8_t m_threshold = 0x60;
    std::uint16_t m_vendorID = 0x5608;
    std::uint16_t m_productID = 0x0808;
};

// True when the detector is present; sends it the start report.
bool ProbeDevice();

// Puts the detector back to rest, when it is present.
void ResetDevice();
