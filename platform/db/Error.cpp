#include "platform/db/Error.h"

#include "platform/base/StringTable.h"

#include <sqlcipher/sqlite3.h>

#include <string_view>

namespace db {
namespace {

constexpr int kIdsDamaged = 61296;
constexpr int kIdsForeign = 61297;
constexpr int kIdsLocked = 61298;
constexpr int kIdsFailed = 61299;

Error::Kind KindOf(int code, std::string_view text)
{
    if (code == 0)
        return Error::Kind::Own;
    switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Error::Kind::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error::Kind::Locked;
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

// The Japanese sentence that comes before the engine's text.
int SentenceId(Error::Kind kind)
{
    switch (kind) {
    case Error::Kind::Damaged:
        return kIdsDamaged;
    case Error::Kind::Foreign:
        return kIdsForeign;
    case Error::Kind::Locked:
        return kIdsLocked;
    default:
        return kIdsFailed;
    }
}

} // namespace

Error::Error(const std::string& text, int code) : Error(text, KindOf(code, text)) {}

Error::Error(const std::string& text, Kind kind)
    : std::runtime_error(kind == Kind::Own ? text : res::LoadString(SentenceId(kind)) + "\r\n(" + text + ")"),
      kind_(kind)
{
}

void ThrowLastError(sqlite3* db)
{
    throw Error(sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

} // namespace db
