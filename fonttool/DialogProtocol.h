#pragma once

// How corvelle asks its helper corvelle-dialog for one message box: options in
// UTF-8 on the helper's command line, the pressed button as its exit code
// (the values of the system's message-box answers).
namespace corvelle::dialog {

inline constexpr const char* kHelperName = "corvelle-dialog";

inline constexpr const char* kCaption = "--caption"; // then the caption
inline constexpr const char* kText = "--text";       // then the message
inline constexpr const char* kIcon = "--icon";       // then kInformation or kError
inline constexpr const char* kButtons = "--buttons"; // then kOk or kRetryCancel
inline constexpr const char* kLanguage = "--language"; // then kEnglish or kJapanese: the buttons' language
inline constexpr const char* kSound = "--sound";     // the question sound before the box

inline constexpr const char* kInformation = "information";
inline constexpr const char* kError = "error";
inline constexpr const char* kOk = "ok";
inline constexpr const char* kRetryCancel = "retry-cancel";
inline constexpr const char* kEnglish = "en";
inline constexpr const char* kJapanese = "ja";

inline constexpr int kExitOk = 1;
inline constexpr int kExitCancel = 2;
inline constexpr int kExitRetry = 4;
inline constexpr int kExitUsage = 64; // options the helper does not understand

} // namespace corvelle::dialog
