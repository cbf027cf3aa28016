#pragma once
#include <string>
#include <vector>

namespace corvelle {

// Result codes of a run; the process exits with them.
enum ResultCode : int {
    kResultDone = 0,
    kResultCancelled = 17,
    kResultNoFile = 18,
    kResultSizeFailed = 20,
    kResultTooBig = 21,
    kResultBufferInUse = 22,
    kResultReadFailed = 23,
    kResultShortRead = 24,
    kResultCreateFailed = 25,
    kResultWriteFailed = 26,
    kResultRenameFailed = 27,
    kResultProcessing = 31, // plus the processing result 1 to 5
    kResultNothingToDo = 32,
    kResultNotPdf = 33,
    kResultReplaceFailed = 34,
    kResultSaveFailed = 35,
    kResultUnreadable = 36,
};

// One message box of the tool: a string of its table as the text, string 1
// as the caption.
struct Message {
    enum class Icon { information, error };
    enum class Buttons { ok, retryCancel };
    int id;
    Icon icon;
    Buttons buttons;
    // The system's question sound comes before the box (a failed rewrite).
    bool sound;
};

enum class Answer { ok, retry, cancel };

// Where the run talks to its user: the open question of a locked file
// (Retry or Cancel) and the one message at the end.
class DriverIo {
public:
    virtual ~DriverIo() = default;
    virtual Answer Show(const Message& message) = 0;
};

// One run: args[1] is the PDF file, rewritten in place; further arguments
// are ignored. Gives the result code.
int RunDriver(const std::vector<std::string>& args, DriverIo& io);

} // namespace corvelle
