#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace db {

// One statement of the Jet dialect the program writes, made ready for the engine:
//   "select top N ..."      -> "select ... LIMIT N" (outermost select only)
//   "delete * from T ..."   -> "delete from T ..."
//   "@@IDENTITY"            -> the connection's last identity as a number
// Texts in quotes and "?" parameters pass unchanged. A second statement after
// a ";" is refused.
struct JetStatement {
    enum class Kind { Select, Insert, Update, Delete, Other };
    Kind kind = Kind::Other;
    std::string sql;
    // Select without DISTINCT: the same statement with the row id as its last
    // column (named kRowidColumn). The engine refuses it when the row id is
    // ambiguous (joins) or absent (no table), and such a result is read-only.
    std::string sqlWithRowid;
    // Insert and Update: the table written to.
    std::string table;
};

inline constexpr std::string_view kRowidColumn = "__rowid";

// Throws db::Error for an empty text, an unterminated quote or comment, or a second statement.
JetStatement TranslateJet(std::string_view sql, std::int64_t identity);

} // namespace db
