/*
 * Picks the detector backend at run time and opens the device through it, so callers see one
 * Device contract for real hardware or the simulated detector.
 */
#include "platform/hid/Device.h"

#include "platform/base/Settings.h"
#include "platform/hid/hidraw/HidrawDevice.h"
#include "platform/hid/simulated/SimulatedDetector.h"

#include <cstdlib>
#include <string_view>

namespace hid {

Backend SelectedBackend()
{
    std::string choice;
    // An empty variable counts as unset; any value other than "simulated" means hidraw.
    if (const char* env = std::getenv("QUILLANE_DETECTOR"); env && *env)
        choice = env;
    else
        choice = base::ReadSetting("Detector/Backend", "hidraw");
    return choice == "simulated" ? Backend::Simulated : Backend::Hidraw;
}

std::unique_ptr<Device> Open(std::uint16_t vendorId, std::uint16_t productId, std::string* error)
{
    std::string why;
    std::unique_ptr<Device> device = SelectedBackend() == Backend::Simulated
        ? sim::OpenSimulated(vendorId, productId, why)
        : OpenHidraw(vendorId, productId, why);
    if (error)
        *error = why;
    return device;
}

} // namespace hid
