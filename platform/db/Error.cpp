/*
 * Turns an engine failure into the text the operator reads. KindOf classifies the result code,
 * with the help of the engine's message for generic errors. Sentence loads the localized sentence
 * for that kind, and the constructor puts it before the engine's own text in brackets. Texts of
 * this layer's own, with code 0, stay exactly as given.
 */
#include "platform/db/Error.h"

#include "platform/base/Settings.h"
#include "platform/base/StringTable.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace db {
namespace {

// These are resource ids handed to res::LoadString; only the Unopenable one takes an argument,
// which is the settings file's path.
constexpr int kIdsDamaged = 61296;
constexpr int kIdsForeign = 61297;
constexpr int kIdsLocked = 61298;
constexpr int kIdsFailed = 61299;
constexpr int kIdsUnopenable = 61320; // with the settings file's path

Error::Kind KindOf(int code, std::string_view text)
{
    if (code == 0)
        return Error::Kind::Own;
    // An extended result code carries its primary code in the low byte, so every variant of a code
    // lands in the same kind.
    switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Error::Kind::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error::Kind::Locked;
    // A generic error is recognised as Foreign only from the engine's English message text.
    case SQLITE_ERROR:
        // "no such table: T", "no such column: C", "no such table column: T.C", "table T has no column named C"
        if (text.starts_with("no such table") || text.starts_with("no such column") ||
            text.find(" has no column named ") != std::string_view::npos)
            return Error::Kind::Foreign;
        return Error::Kind::Other;
    default:
        return Error::Kind::Other;
    }
}

// Where the operator finds the settings file: its full path, links resolved.
std::string SettingsFileShown()
{
    std::error_code ec;
    const std::filesystem::path path = base::SettingsPath();
    std::filesystem::path shown = std::filesystem::weakly_canonical(path, ec);
    // weakly_canonical can fail, in which case the absolute path is tried; if that fails too, the
    // path is shown as configured.
    if (ec)
        shown = std::filesystem::absolute(path, ec);
    return ec ? path.string() : shown.string();
}

} // namespace

std::string Error::Sentence(Kind kind)
{
    switch (kind) {
    case Kind::Own:
        return {};
    case Kind::Damaged:
        return res::LoadString(kIdsDamaged);
    case Kind::Unopenable:
        return res::LoadString(kIdsUnopenable, SettingsFileShown());
    case Kind::Foreign:
        return res::LoadString(kIdsForeign);
    case Kind::Locked:
        return res::LoadString(kIdsLocked);
    default:
        return res::LoadString(kIdsFailed);
    }
}

Error::Error(const std::string& text, int code) : Error(text, KindOf(code, text)) {}

// For Locked the message is the locked sentence, then CRLF, then "(" followed by the engine's text
// and ")".
Error::Error(const std::string& text, Kind kind)
    : std::runtime_error(kind == Kind::Own ? text : Sentence(kind) + "\r\n(" + text + ")"), kind_(kind)
{
}

void ThrowLastError(sqlite3* db)
{
    // The message and the code are both read from the same handle, so they describe the same last
    // failure.
    throw Error(sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

} // namespace db
