#pragma once
#include "fonttool/res/Strings.h"

#include <iosfwd>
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
    kResultProcessing = 31, // plus the processing result 1 to 4
    kResultNothingToDo = 32,
    kResultNotPdf = 33,
    kResultReplaceFailed = 34,
    kResultSaveFailed = 35,
};

// Where the run talks to its user. The message of the run goes to `out`
// (success and nothing to do) or to `err` (the rest), one line in
// `language`.
struct DriverIo {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    // Standard input and error are terminals: the open question may be asked.
    bool canAsk;
    // Standard error is a terminal: the bell stands for the system sound.
    bool canBeep;
    Language language;
};

// One run: args[1] is the PDF file, rewritten in place; further arguments
// are ignored. Gives the result code.
int RunDriver(const std::vector<std::string>& args, DriverIo& io);

} // namespace corvelle
