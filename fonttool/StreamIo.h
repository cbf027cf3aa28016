#pragma once
#include "fonttool/Driver.h"
#include "fonttool/res/Strings.h"

#include <iosfwd>

namespace corvelle {

// The messages on the command line, one line each in `language`: information
// on `out`, errors on `err`. The open question goes to `err` and is answered
// on `in` ("r" retries); it is asked only when `canAsk` (standard input and
// error are terminals) and is Cancel otherwise, so that scripts never wait.
// With `canBeep` the terminal's bell stands for the system sound.
class StreamIo : public DriverIo {
public:
    StreamIo(std::ostream& out, std::ostream& err, std::istream& in, bool canAsk, bool canBeep, Language language);
    Answer Show(const Message& message) override;

private:
    std::ostream& out_;
    std::ostream& err_;
    std::istream& in_;
    bool canAsk_;
    bool canBeep_;
    Language language_;
};

} // namespace corvelle
