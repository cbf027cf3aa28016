#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace hid {

// One open HID device. Every backend keeps this contract:
// - Buffers carry the report id in byte 0 (0 for a device without numbered
//   reports), so byte i of a buffer is byte i of the report as the program
//   numbers it, in both directions.
// - Write sends one whole output report and returns the bytes written
//   (the length, id included) or -1 on error.
// - Read waits at most timeoutMs for one input report and returns the bytes
//   stored (id included), 0 when no report came in time, -1 on error. Bytes
//   after the report are left as they were.
// - Error() describes the last failure; empty before any, never null.
// After -1 the device is of no further use: the owner closes it.
class Device {
public:
    virtual ~Device() = default;
    virtual int Write(const std::uint8_t* data, std::size_t length) = 0;
    virtual int Read(std::uint8_t* data, std::size_t length, int timeoutMs) = 0;
    virtual const std::string& Error() const = 0;
};

enum class Backend { Hidraw, Simulated };

// The backend this process uses: the environment variable QUILLANE_DETECTOR
// ("simulated" or "hidraw"), else the setting "Detector/Backend", else hidraw.
Backend SelectedBackend();

// Opens the first present device with these ids that can be opened, through the
// selected backend; null when there is none (*error, when given, says why).
std::unique_ptr<Device> Open(std::uint16_t vendorId, std::uint16_t productId, std::string* error = nullptr);

} // namespace hid
