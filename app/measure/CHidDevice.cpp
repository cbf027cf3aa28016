/*
 * Talks to the hand detector. The object owns one device handle and a 32-byte output report, whose
 * bytes the setters fill before each Write. Cycle is the scan loop's sequence, while ProbeDevice
 * and ResetDevice each build a short-lived object that opens the device, writes once and closes
 * it. The contact threshold is fixed at construction, and a failed write or read drops the handle
 * so that the next Cycle reopens it.
 */
#include "app/measure/CHidDevice.h"

#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/db/Error.h"

#include <cstring>

CHidDevice::CHidDevice()
{
    // No setter touches bytes 1 and 3, so they keep these values in every report this object
    // sends.
    m_outReport[1] = 1;
    m_outReport[3] = 3;

    // The sensitivity is read anew for every device object, so a saved change
    // applies from the next probe or scan. Without the row the base threshold holds.
    CAdoDatabase db;
    if (db.Open("Data.dll") && db.OpenRecordset("select * from SetValue") && !db.m_pRecordset->IsEOF()) {
        try {
            const auto sensitivity = static_cast<std::uint8_t>(db.m_pRecordset->GetCollect("MachineLM").ToInt() & 0xFF);
            // The base 0x60 plus the stored value, wrapping within a byte: a stored 20 gives 96 +
            // 20 = 116, and a contact then needs input byte 2 below 116.
            m_threshold = static_cast<std::uint8_t>(m_threshold + sensitivity);
        } catch (const db::Error& e) {
            base::ShowMessage(e.Description()); // the base threshold applies
        }
    }
    db.Close();
}

CHidDevice::~CHidDevice()
{
    Close();
}

bool CHidDevice::Open()
{
    m_bOpened = false;
    m_hDevice = hid::Open(m_vendorID, m_productID);
    m_bOpened = m_hDevice != nullptr;
    return m_bOpened;
}

void CHidDevice::Close()
{
    m_hDevice.reset();
}

bool CHidDevice::Write()
{
    if (m_hDevice && m_hDevice->Write(m_outReport, kReportSize) == kReportSize)
        return true;
    Close();
    m_bOpened = false;
    return false;
}

CHidDevice::ReadResult CHidDevice::ReadContact()
{
    std::uint8_t input[kReportSize] = {};
    const int n = m_hDevice ? m_hDevice->Read(input, kReportSize, kReadTimeoutMs) : -1;
    if (n < 0) {
        Close();
        m_bOpened = false;
        return ReadResult::Failed;
    }
    if (n == 0)
        return ReadResult::NoContact;
    return input[2] < m_threshold ? ReadResult::Contact : ReadResult::NoContact;
}

void CHidDevice::SetBlink()
{
    m_outReport[6] = m_blink[(m_nTick / 8) % 2];
    ++m_nTick;
}

void CHidDevice::SetContactProgress(int counted)
{
    // For example, counted = 137 gives 13 seconds, so byte 4 = 3 and byte 5 = 1, and LED index 27
    // % 6 = 3 selects 0xF0.
    const int seconds = counted / 10;
    m_outReport[5] = static_cast<std::uint8_t>(counted / 100);
    m_outReport[4] = static_cast<std::uint8_t>(seconds % 10);
    m_outReport[2] = m_ledSteps[(counted / 5) % 6];
}

CHidDevice::CycleResult CHidDevice::Cycle(int counted)
{
    if (!m_bOpened && !Open())
        return CycleResult::NotFound;
    SetBlink();
    if (!Write())
        return CycleResult::Failed;
    switch (ReadContact()) {
    case ReadResult::Failed:
        return CycleResult::Failed;
    case ReadResult::NoContact:
        return CycleResult::NoContact;
    case ReadResult::Contact:
        break;
    }
    SetContactProgress(counted);
    Write();
    return CycleResult::Contact;
}

bool ProbeDevice()
{
    CHidDevice device;
    if (!device.Open())
        return false;
    device.Write();
    device.Close();
    return true;
}

void ResetDevice()
{
    CHidDevice device;
    if (!device.Open())
        return;
    // Clears the LED, digit and blink bytes and byte 3, and restores only byte 1.
    std::memset(device.m_outReport, 0, sizeof device.m_outReport);
    device.m_outReport[1] = 1;
    device.Write();
    device.Close();
}
