#pragma once
#include <stdexcept>
#include <string>

namespace db {

// A database failure with the engine's description text.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& description) : std::runtime_error(description) {}
    const char* Description() const { return what(); }
};

} // namespace db
