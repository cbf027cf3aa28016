#pragma once
#include <array>
#include <string>
#include <string_view>

namespace db {

// The password of the shipped "Data.dll", the default of the setting below.
inline constexpr std::string_view kDefaultPassword = "Tq4#wZ9m";

// The database password as configured now: the environment variable
// QUILLANE_DB_PASSWORD, else the settings-file value "Database/Password"
// exactly as written there, else kDefaultPassword. Never log or show it.
std::string ResolvePassword();

// ResolvePassword, read once per process.
const std::string& DatabasePassword();

// How a database file is keyed: the first bytes of an encrypted file are the
// salt of its key.
inline constexpr std::size_t kSaltSize = 16;
using Salt = std::array<unsigned char, kSaltSize>;

// The engine's raw-key text ("x'<64 hex digits>'") for a file with this salt
// opened with this password. The costly derivation runs once per password and
// salt in the process; later calls take it from memory.
std::string RawKeyText(const std::string& password, const Salt& salt);

} // namespace db
