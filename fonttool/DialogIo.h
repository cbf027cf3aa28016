#pragma once
#include "fonttool/Driver.h"
#include "fonttool/res/Strings.h"

#include <string>

namespace corvelle {

// The messages as message boxes, for a run started from the desktop without a
// terminal. Each box is shown by the helper program `helper` (corvelle-dialog,
// a small Qt program: this one stays free of Qt). When the helper cannot be
// started or shows no box, the message goes to `fallback` instead.
class DialogIo : public DriverIo {
public:
    DialogIo(std::string helper, Language language, DriverIo& fallback);
    Answer Show(const Message& message) override;

    // corvelle-dialog in the folder of the running executable; empty when
    // that folder cannot be found.
    static std::string HelperBesideExecutable();

private:
    std::string helper_;
    Language language_;
    DriverIo& fallback_;
};

} // namespace corvelle
