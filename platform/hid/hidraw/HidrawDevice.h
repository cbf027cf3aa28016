#pragma once
#include "platform/hid/Device.h"

namespace hid {

// The real device through hidapi's hidraw backend. Devices with numbered
// reports are not supported: the id byte 0 leads every buffer.
std::unique_ptr<Device> OpenHidraw(std::uint16_t vendorId, std::uint16_t productId, std::string& error);

} // namespace hid
