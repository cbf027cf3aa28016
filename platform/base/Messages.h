#pragma once
#include <functional>
#include <string>
#include <vector>

namespace base {

// Message boxes, seen from the engine. The engine only asks; the widgets
// library installs a handler that shows the box on the GUI thread and returns
// the answer. Without a handler every message is recorded and answered with
// the recorded answer (tests read and clear the record). Callable from any thread.

enum MessageFlags : unsigned {
    MbOk = 0x0,
    MbOkCancel = 0x1,
    MbAbortRetryIgnore = 0x2,
    MbYesNoCancel = 0x3,
    MbYesNo = 0x4,
    MbRetryCancel = 0x5,
    MbIconError = 0x10,
    MbIconQuestion = 0x20,
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
};

enum MessageResult : int {
    IdOk = 1,
    IdCancel = 2,
    IdAbort = 3,
    IdRetry = 4,
    IdIgnore = 5,
    IdYes = 6,
    IdNo = 7,
};

// The caption a message box carries when none is given.
inline const char* const kDefaultCaption = "エラー";

using MessageHandler = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

// Installs the handler (an empty one returns to recording).
void SetMessageHandler(MessageHandler handler);

// Shows a message and returns the button pressed. An empty caption becomes kDefaultCaption.
int ShowMessage(const std::string& text, const std::string& caption = {}, unsigned flags = MbOk);

struct RecordedMessage {
    std::string text;
    std::string caption;
    unsigned flags = 0;
};

// What was shown while no handler was installed, oldest first; the record is cleared.
std::vector<RecordedMessage> TakeRecordedMessages();

// The answer recorded messages get; 0 (the default) answers OK, Yes, or Cancel to a retry question.
void SetRecordedAnswer(int answer);

} // namespace base
