#pragma once
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace corvelle::dialog {

// One message box as corvelle asks its helper for it (fonttool/DialogProtocol.h).
struct MessageRequest {
    QString caption;
    QString text;
    bool error = false;       // the error icon; the information icon otherwise
    bool retryCancel = false; // Retry and Cancel; OK otherwise
    bool japanese = false;    // the buttons in Japanese
    bool sound = false;       // the question sound before the box

    // From the helper's arguments after its name (UTF-8). None when an option
    // is unknown or lacks its value, or the caption or the text is missing.
    static std::optional<MessageRequest> Parse(const std::vector<std::string>& args);
};

} // namespace corvelle::dialog
