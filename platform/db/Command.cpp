/*
 * Wraps one prepared statement that can be run many times: the constructor prepares it and records
 * how each result column reads, and Insert builds an INSERT from checked column names and each
 * column's declared kind. Run resets the statement, binds new values and takes the first step. For
 * an insert it converts each value for its column and reports the outcome to the connection, so
 * that its last identity stays current. Next and Get then walk the remaining rows for as long as a
 * row is ready.
 */
#include "platform/db/Command.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

namespace db {

// With an empty table Run binds the values exactly as given and checks their count against no
// column list.
Command::Command(Connection& connection, std::string_view sql) : Command(connection, sql, {}, {}, {}) {}

Command::Command(Connection& connection, std::string_view sql, std::string table, std::vector<std::string> names,
                 std::vector<detail::ColumnKind> kinds)
    : connection_(&connection), table_(std::move(table)), names_(std::move(names)), kinds_(std::move(kinds))
{
    if (!connection.IsOpen())
        throw Error("データベースが開かれていません。");
    statement_ = std::make_unique<detail::Statement>(connection.Handle(), sql);
    // The result columns are read once, at prepare time, and later Get calls reuse them by column
    // number.
    const int count = sqlite3_column_count(statement_->get());
    for (int c = 0; c < count; ++c)
        columns_.push_back(detail::KindFromDeclaredType(sqlite3_column_decltype(statement_->get(), c)));
}

Command Command::Insert(Connection& connection, std::string_view table, const std::vector<std::string>& columns)
{
    if (!connection.IsOpen())
        throw Error("データベースが開かれていません。");
    const std::string name(table);
    std::string names;
    std::string places;
    std::vector<detail::ColumnKind> kinds;
    for (const std::string& column : columns) {
        const char* declared = nullptr;
        // The call fails for an unknown table or column, so a bad column name throws here, before
        // any SQL is prepared.
        if (sqlite3_table_column_metadata(connection.Handle(), "main", name.c_str(), column.c_str(), &declared, nullptr,
                                          nullptr, nullptr, nullptr) != SQLITE_OK)
            ThrowLastError(connection.Handle());
        kinds.push_back(detail::KindFromDeclaredType(declared));
        // For columns a and b, names ends as the two quoted names joined by a comma and places as
        // "?,?".
        names += (names.empty() ? "" : ",") + detail::QuoteName(column);
        places += places.empty() ? "?" : ",?";
    }
    const std::string sql = "INSERT INTO " + detail::QuoteName(table) + " (" + names + ") VALUES (" + places + ")";
    return Command(connection, sql, name, columns, std::move(kinds));
}

Command::~Command() = default;
Command::Command(Command&&) noexcept = default;
Command& Command::operator=(Command&&) noexcept = default;

bool Command::Run(const std::vector<Variant>& params)
{
    // The row flag is cleared first, so if binding or stepping throws, Next and Get see no row.
    row_ = false;
    statement_->Reset();
    if (table_.empty()) {
        statement_->Bind(params);
    } else {
        // An insert takes exactly one value per column, and the I-th value is converted for the
        // I-th column's kind.
        if (params.size() != kinds_.size())
            throw Error("SQL 文の \"?\" の数と値の数が合いません。");
        for (std::size_t i = 0; i < params.size(); ++i)
            statement_->Bind(static_cast<int>(i) + 1, detail::ConvertForColumn(params[i], kinds_[i], names_[i]));
    }
    try {
        row_ = statement_->Step();
    } catch (const Error&) {
        // A failed insert resets the connection's identity to 0.
        if (!table_.empty())
            connection_->NoteInsert(table_, false);
        throw;
    }
    // On success the identity changes only when the table has an automatic number.
    if (!table_.empty())
        connection_->NoteInsert(table_, true);
    return row_;
}

bool Command::Next()
{
    // Once the rows are exhausted, or before any Run, Next stays false and never restarts the
    // statement.
    if (!row_)
        return false;
    row_ = statement_->Step();
    return row_;
}

int Command::ColumnCount() const
{
    return static_cast<int>(columns_.size());
}

Variant Command::Get(int column) const
{
    if (!row_)
        throw Error("現在のレコードがありません (行の終わりです)。");
    if (column < 0 || column >= ColumnCount())
        throw Error("列番号 " + std::to_string(column) + " はこの結果にありません。");
    return detail::ReadColumn(statement_->get(), column, columns_[static_cast<std::size_t>(column)]);
}

std::int64_t Command::InsertedId() const
{
    // This reads the connection's last row id, so it reflects the newest insert made by any
    // statement on the connection.
    return sqlite3_last_insert_rowid(connection_->Handle());
}

} // namespace db
