/*
 * Opens the detector through hidapi and wraps the handle as a Device. OpenHidraw initialises the
 * library once, walks the enumeration for the first matching interface that opens, and hands it to
 * HidrawDevice. HidrawDevice owns the handle and adds the report id byte that hidraw leaves out on
 * reads. Failures become text from hidapi's wide-string errors.
 */
#include "platform/hid/hidraw/HidrawDevice.h"

#include <hidapi/hidapi.h>

#include <mutex>

namespace hid {
namespace {

// Encodes each code point as one to four UTF-8 bytes; values of 0x110000 and above are dropped.
// Null gives an empty string.
std::string Utf8FromWide(const wchar_t* text)
{
    std::string out;
    if (!text)
        return out;
    for (; *text; ++text) {
        const auto c = static_cast<std::uint32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool InitOnce()
{
    static std::once_flag once;
    static bool ok = false;
    // hid_init runs at most once per process; its result is kept, so a failed start is not
    // retried.
    std::call_once(once, [] { ok = hid_init() == 0; });
    return ok;
}

struct HandleCloser {
    void operator()(hid_device* h) const { hid_close(h); }
};

class HidrawDevice : public Device {
public:
    explicit HidrawDevice(hid_device* handle) : handle_(handle) {}

    int Write(const std::uint8_t* data, std::size_t length) override
    {
        // The buffer already starts with the id byte, which is what hid_write takes, so it is
        // passed through unchanged.
        const int n = hid_write(handle_.get(), data, length);
        if (n < 0)
            error_ = Describe("write failed");
        return n < 0 ? -1 : n;
    }

    int Read(std::uint8_t* data, std::size_t length, int timeoutMs) override
    {
        if (length < 1)
            return 0;
        // hidraw hands out reports without the id byte when the device has no numbered reports.
        const int n = hid_read_timeout(handle_.get(), data + 1, length - 1, timeoutMs);
        if (n < 0) {
            error_ = Describe("read failed");
            return -1;
        }
        if (n == 0)
            return 0;
        // The id byte is always 0 here. Five report bytes stored at data+1 give a return of 6.
        data[0] = 0;
        return n + 1;
    }

    const std::string& Error() const override { return error_; }

private:
    std::string Describe(const char* what)
    {
        std::string text = Utf8FromWide(hid_error(handle_.get()));
        // Falls back to `what` when hidapi has no message for this handle.
        return text.empty() ? std::string(what) : text;
    }

    std::unique_ptr<hid_device, HandleCloser> handle_;
    std::string error_;
};

} // namespace

std::unique_ptr<Device> OpenHidraw(std::uint16_t vendorId, std::uint16_t productId, std::string& error)
{
    if (!InitOnce()) {
        error = "the HID library cannot be initialised";
        return nullptr;
    }
    hid_device_info* list = hid_enumerate(vendorId, productId);
    std::unique_ptr<Device> device;
    for (hid_device_info* info = list; info && !device; info = info->next) {
        // An interface that cannot be opened never matches; the first that opens is used.
        if (info->vendor_id != vendorId || info->product_id != productId || !info->path)
            continue;
        if (hid_device* handle = hid_open_path(info->path))
            device = std::make_unique<HidrawDevice>(handle);
        else
            error = Utf8FromWide(hid_error(nullptr));
    }
    hid_free_enumeration(list);
    // Open passes an empty string, so this generic text appears only when no open attempt left a
    // message from hidapi.
    if (!device && error.empty())
        error = "no matching device";
    return device;
}

} // namespace hid
