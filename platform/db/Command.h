#pragma once
#include "platform/db/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Connection;
namespace detail {
class Statement;
enum class ColumnKind;
} // namespace detail

// One statement in the engine's own SQL (not the Jet dialect), prepared once
// and run as often as needed with new values, for work that repeats the same
// statements many times inside one transaction. Values are bound to the "?"
// in order; the rows of a select are read one at a time. Every failure
// throws db::Error; the statement is ready to run again afterwards.
class Command {
public:
    Command(Connection& connection, std::string_view sql);
    // "INSERT INTO table (columns) VALUES (?, ...)": each value is stored as
    // its column takes it, as Recordset::PutCollect converts it (Yes/No as -1
    // or 0, dates as OLE dates, numbers from texts).
    static Command Insert(Connection& connection, std::string_view table, const std::vector<std::string>& columns);

    ~Command();
    Command(Command&&) noexcept;
    Command& operator=(Command&&) noexcept;

    // Runs the statement from the start with these values: true when a row is ready.
    bool Run(const std::vector<Variant>& params = {});
    // The next row: true when one is ready.
    bool Next();
    int ColumnCount() const;
    // A column of the row that is ready, read as its declared type reads.
    Variant Get(int column) const;
    // The automatic number of the row an insert just added.
    std::int64_t InsertedId() const;

private:
    Command(Connection& connection, std::string_view sql, std::string table, std::vector<std::string> names,
            std::vector<detail::ColumnKind> kinds);

    Connection* connection_;
    std::unique_ptr<detail::Statement> statement_;
    std::string table_;                     // the table an insert adds to
    std::vector<std::string> names_;        // the column of each value of an insert
    std::vector<detail::ColumnKind> kinds_; // and how it stores values
    std::vector<detail::ColumnKind> columns_;
    bool row_ = false;
};

} // namespace db
