#pragma once
#include <stdexcept>
#include <string>

struct sqlite3;

namespace db {

// A database failure. For a failure of the engine's own (one with its result
// code) the operator reads a Japanese sentence that says what it means for the
// register, then the engine's English text in brackets; what() gives the same.
// Texts of this layer's own are Japanese already and stand alone.
class Error : public std::runtime_error {
public:
    // What an engine failure means for the register.
    enum class Kind {
        Own,     // found by this layer, not by the engine
        Damaged, // the file is not a sound database
        // The file is at least a page long but its first page cannot be read
        // with the configured password: the password is wrong, or the file is
        // damaged. The engine cannot tell the two apart.
        Unopenable,
        Foreign, // a table or column the program uses is missing: a register of another kind
        Locked,  // another connection holds the file
        Other,
    };

    // text as the engine gave it; code its extended result code, 0 for a text of this layer.
    explicit Error(const std::string& text, int code = 0);
    // An engine failure whose meaning this layer knows better than its code says.
    Error(const std::string& text, Kind kind);

    Kind kind() const { return kind_; }
    // The text for the operator: for an engine failure, the Japanese sentence
    // of its kind with the engine's text in brackets on the next line.
    const char* Description() const { return what(); }

    // The Japanese sentence of a kind of engine failure, as Description
    // begins with it; empty for Own.
    static std::string Sentence(Kind kind);

private:
    Kind kind_;
};

// Throws the connection's last failure with its code.
[[noreturn]] void ThrowLastError(sqlite3* db);

} // namespace db
