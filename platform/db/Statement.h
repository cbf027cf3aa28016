#pragma once
// Inside the database layer only: a prepared statement with its owner, and
// the mapping between column values and Variants.
#include "platform/db/Variant.h"

#include <sqlcipher/sqlite3.h>

#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace db::detail {

// What a column's declared type makes of its values.
enum class ColumnKind { Any, Integer, Double, Text, Bool, Date };
ColumnKind KindFromDeclaredType(const char* declared);

class Statement {
public:
    // Throws db::Error when the text does not prepare.
    Statement(sqlite3* db, std::string_view sql);
    // Does not throw: check ok().
    Statement(sqlite3* db, std::string_view sql, std::nothrow_t);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    // Binds every "?" in order; the count must match.
    void Bind(const std::vector<Variant>& params);
    void Bind(int index, const Variant& value);
    // True while a row is ready; throws on an error.
    bool Step();
    // Ready to run again from the start, with no values bound.
    void Reset();

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

Variant ReadColumn(sqlite3_stmt* stmt, int column, ColumnKind kind);

// A value as a column of this kind stores it; throws db::Error when it cannot be converted.
Variant ConvertForColumn(const Variant& value, ColumnKind kind, std::string_view column);

// "name" with inner quotes doubled.
std::string QuoteName(std::string_view name);

} // namespace db::detail
