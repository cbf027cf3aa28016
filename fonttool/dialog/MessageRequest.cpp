/*
 * Reads the helper's options in pairs: every option except the sound flag takes the next argument
 * as its value. An unknown option, a value outside its allowed set or a missing value rejects the
 * whole request, and a repeated option overwrites the earlier value. Caption and text are
 * required; the icon, buttons and language default to information, OK and English.
 */
#include "fonttool/dialog/MessageRequest.h"

#include "fonttool/DialogProtocol.h"

namespace corvelle::dialog {

std::optional<MessageRequest> MessageRequest::Parse(const std::vector<std::string>& args)
{
    MessageRequest request;
    bool caption = false;
    bool text = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& option = args[at];
        if (option == kSound) {
            request.sound = true;
            continue;
        }
        // For example, a lone "--caption" with nothing after it gives none.
        if (at + 1 == args.size())
            return std::nullopt;
        const std::string& value = args[++at];
        if (option == kCaption) {
            request.caption = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
            caption = true;
        } else if (option == kText) {
            request.text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
            text = true;
        } else if (option == kIcon && (value == kInformation || value == kError)) {
            request.error = value == kError;
        } else if (option == kButtons && (value == kOk || value == kRetryCancel)) {
            request.retryCancel = value == kRetryCancel;
        } else if (option == kLanguage && (value == kEnglish || value == kJapanese)) {
            request.japanese = value == kJapanese;
        } else {
            return std::nullopt;
        }
    }
    if (!caption || !text)
        return std::nullopt;
    return request;
}

} // namespace corvelle::dialog
