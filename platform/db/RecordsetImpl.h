#pragma once
// Inside the database layer only: what a recordset holds.
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace db {

struct Recordset::Impl {
    struct Column {
        std::string name;              // as the result names it
        detail::ColumnKind kind = detail::ColumnKind::Any;
        std::string origin;            // the table's column behind it; empty for an expression
    };
    enum class Edit { None, Changed, Adding };

    Connection* connection = nullptr;
    bool open = false;
    std::vector<Column> columns;
    std::string table; // the one table the rows come from; empty when read-only
    std::vector<std::vector<Variant>> rows;
    std::vector<std::int64_t> rowids;
    std::size_t current = 0;
    Edit edit = Edit::None;
    std::vector<bool> changed;
    int changes = 0; // rows a writing statement changed

    void Reset();
    int Find(std::string_view column) const; // -1 when there is none
};

} // namespace db
