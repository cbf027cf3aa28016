#pragma once
#include <stdexcept>
#include <string>

namespace pdf {

// A failure of the PDF writer: a bad option list, an unknown handle, an
// operation outside its scope, a file that cannot be written. Loading
// operations under "errorpolicy=return" report -1 instead of throwing.
class PdfError : public std::runtime_error {
public:
    PdfError(int number, std::string operation, const std::string& message)
        : std::runtime_error(message), number_(number), operation_(std::move(operation))
    {
    }

    int Number() const { return number_; }
    // The name of the operation that failed ("fit_table", ...).
    const std::string& Operation() const { return operation_; }

    // Error numbers by kind.
    enum : int {
        kOption = 1100,   // option list syntax, unknown key, bad value
        kHandle = 1200,   // unknown or released handle
        kScope = 1300,    // operation not allowed in the current state
        kResource = 1400, // file, font or image cannot be used
        kTable = 1500,    // inconsistent table cells
    };

private:
    int number_;
    std::string operation_;
};

} // namespace pdf
