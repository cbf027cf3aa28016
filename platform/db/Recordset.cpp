/*
 * Keeps a query's rows in memory and writes edits back through SQLite. Reads come from the cached
 * row at `current`. PutCollect converts a value into the snapshot and marks its column changed.
 * Update then turns the marked columns into one INSERT (after AddNew) or one UPDATE keyed by the
 * row's rowid, and reads the stored row back. MoveNext and AddNew store a pending edit before they
 * move, so the expected order is AddNew or a move, then PutCollect calls, then Update. Close drops
 * any edit not yet stored.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NoCase.h"
#include "platform/db/RecordsetImpl.h"

namespace db {
namespace {

// Shared by every reader and writer when `current` is past the last row. Being noreturn lets
// callers throw without a following return.
[[noreturn]] void NoCurrentRow()
{
    throw Error("現在のレコードがありません (行の終わりです)。");
}

} // namespace

// Returns the Impl to the state of a freshly constructed one, so IsOpen becomes false and pending
// edits are discarded without any write.
void Recordset::Impl::Reset()
{
    connection = nullptr;
    open = false;
    columns.clear();
    table.clear();
    rows.clear();
    rowids.clear();
    current = 0;
    edit = Edit::None;
    changed.clear();
    changes = 0;
}

// Linear scan with ASCII-only case folding. When two result columns differ only by case (e.g. "ID"
// and "id"), the first one wins.
int Recordset::Impl::Find(std::string_view column) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (detail::EqualsNoCase(columns[i].name, column))
            return static_cast<int>(i);
    }
    return -1;
}

Recordset::Recordset() : impl_(std::make_unique<Impl>()) {}

Recordset::~Recordset() = default;

bool Recordset::IsOpen() const
{
    return impl_->open;
}

void Recordset::Close()
{
    // A row begun with AddNew and never stored is dropped.
    impl_->Reset();
}

namespace {
// Each helper below checks this first, so a closed recordset reports "not open" rather than a bad
// column.
void RequireOpen(const Recordset::Impl& impl)
{
    if (!impl.open)
        throw Error("レコードセットが開かれていません。");
}

std::size_t CheckedIndex(const Recordset::Impl& impl, int index)
{
    RequireOpen(impl);
    // The negative test comes first, so the cast to size_t only sees non-negative values.
    if (index < 0 || static_cast<std::size_t>(index) >= impl.columns.size())
        throw Error("列番号 " + std::to_string(index) + " はこの結果にありません。");
    return static_cast<std::size_t>(index);
}

int NamedIndex(const Recordset::Impl& impl, std::string_view column)
{
    RequireOpen(impl);
    const int index = impl.Find(column);
    if (index < 0)
        throw Error("項目 '" + std::string(column) + "' はこの結果にありません。");
    return index;
}
} // namespace

bool Recordset::IsEOF() const
{
    RequireOpen(*impl_);
    // An empty result is at EOF right after opening. After the last MoveNext, `current` equals the
    // row count.
    return impl_->current >= impl_->rows.size();
}

void Recordset::MoveNext()
{
    RequireOpen(*impl_);
    // Moving from EOF throws rather than staying put.
    if (impl_->current >= impl_->rows.size())
        NoCurrentRow();
    // Leaving a changed row stores it.
    if (impl_->edit != Impl::Edit::None)
        Update();
    // Reached only after Update succeeded. A throwing Update leaves `current` on the edited row,
    // so it can be corrected and stored again.
    ++impl_->current;
}

std::size_t Recordset::RecordCount() const
{
    RequireOpen(*impl_);
    // Includes a row begun by AddNew, even before Update inserts it.
    return impl_->rows.size();
}

int Recordset::FieldCount() const
{
    RequireOpen(*impl_);
    return static_cast<int>(impl_->columns.size());
}

std::string Recordset::FieldName(int index) const
{
    return impl_->columns[CheckedIndex(*impl_, index)].name;
}

Variant Recordset::GetCollect(std::string_view column) const
{
    return GetCollect(NamedIndex(*impl_, column));
}

Variant Recordset::GetCollect(int index) const
{
    const std::size_t i = CheckedIndex(*impl_, index);
    if (impl_->current >= impl_->rows.size())
        NoCurrentRow();
    // The cached value, not a fresh read from the file.
    return impl_->rows[impl_->current][i];
}

void Recordset::PutCollect(std::string_view column, const Variant& value)
{
    PutCollect(NamedIndex(*impl_, column), value);
}

void Recordset::PutCollect(int index, const Variant& value)
{
    Impl& m = *impl_;
    const std::size_t i = CheckedIndex(m, index);
    if (m.current >= m.rows.size())
        NoCurrentRow();
    // Only columns traced to the single source table are writable. An expression column has an
    // empty `origin`.
    if (m.table.empty() || m.columns[i].origin.empty())
        throw Error("列 '" + m.columns[i].name + "' は書き換えられません。");
    // The value is converted before anything changes. If conversion throws, the row and its flags
    // stay as they were. The database itself is untouched until Update.
    m.rows[m.current][i] = detail::ConvertForColumn(value, m.columns[i].kind, m.columns[i].name);
    m.changed[i] = true;
    // An edit already in Adding state stays Adding, so the row is still inserted rather than
    // updated.
    if (m.edit == Impl::Edit::None)
        m.edit = Impl::Edit::Changed;
}

void Recordset::AddNew()
{
    Impl& m = *impl_;
    RequireOpen(m);
    if (m.table.empty())
        throw Error("この結果には行を加えられません。");
    // A pending edit on the current row is stored before a new row is started.
    if (m.edit != Impl::Edit::None)
        Update();
    // The new row holds default-constructed values. Its rowid is 0 until the insert supplies the
    // real one.
    m.rows.emplace_back(m.columns.size());
    m.rowids.push_back(0);
    m.current = m.rows.size() - 1;
    // Only columns put after AddNew go into the INSERT. The others take the table defaults.
    m.changed.assign(m.columns.size(), false);
    m.edit = Impl::Edit::Adding;
}

void Recordset::Update()
{
    Impl& m = *impl_;
    RequireOpen(m);
    // With nothing pending this is a no-op, even at EOF.
    if (m.edit == Impl::Edit::None)
        return;
    if (m.current >= m.rows.size())
        NoCurrentRow();
    if (!m.connection || !m.connection->IsOpen())
        throw Error("データベースが開かれていません。");
    sqlite3* db = m.connection->Handle();
    std::vector<Variant>& row = m.rows[m.current];

    std::string names;
    std::string places;
    std::vector<Variant> values;
    // Builds the lists from changed columns only. With columns A and C changed, adding gives names
    // `"A","C"` and places `?,?`. Changing gives `"A"=?,"C"=?`.
    for (std::size_t i = 0; i < m.columns.size(); ++i) {
        if (!m.changed[i])
            continue;
        // `values` doubles as the "not the first item" marker for the commas.
        if (!values.empty()) {
            names += ',';
            places += ',';
        }
        if (m.edit == Impl::Edit::Adding) {
            names += detail::QuoteName(m.columns[i].origin);
            places += '?';
        } else {
            names += detail::QuoteName(m.columns[i].origin) + "=?";
        }
        values.push_back(row[i]);
    }

    const std::string table = detail::QuoteName(m.table);
    if (m.edit == Impl::Edit::Adding) {
        // With no column put, DEFAULT VALUES still inserts a row.
        const std::string sql = values.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                               : "INSERT INTO " + table + " (" + names + ") VALUES (" + places + ")";
        try {
            detail::Statement st(db, sql);
            st.Bind(values);
            st.Step();
        } catch (const Error&) {
            m.connection->NoteInsert(m.table, false);
            throw;
        }
        // Read straight after the step, because the value is per connection and a later insert
        // would replace it.
        m.rowids[m.current] = sqlite3_last_insert_rowid(db);
        m.connection->NoteInsert(m.table, true);
    } else if (!values.empty()) {
        detail::Statement st(db, "UPDATE " + table + " SET " + names + " WHERE rowid=?");
        // The rowid is bound last, matching the final "?" in the WHERE clause.
        values.push_back(Variant::Integer(m.rowids[m.current]));
        st.Bind(values);
        st.Step();
        // SQLite counts rows matched by the WHERE even when the values are unchanged, so 0 here
        // means no row has that rowid any more.
        if (sqlite3_changes(db) == 0)
            throw Error("書き換える行がデータベースに見つかりません。");
    }
    // Cleared only after the write succeeded.
    m.edit = Impl::Edit::None;
    m.changed.assign(m.columns.size(), false);

    // Read the stored row back: automatic numbers, defaults and Yes/No values as the file holds them.
    std::string list;
    std::vector<std::size_t> read;
    for (std::size_t i = 0; i < m.columns.size(); ++i) {
        if (m.columns[i].origin.empty())
            continue;
        if (!list.empty())
            list += ',';
        list += detail::QuoteName(m.columns[i].origin);
        read.push_back(i);
    }
    // No writable columns means nothing to read back.
    if (read.empty())
        return;
    detail::Statement again(db, "SELECT " + list + " FROM " + table + " WHERE rowid=?");
    again.Bind(1, Variant::Integer(m.rowids[m.current]));
    // If the row is not found, the snapshot keeps the values as they were put.
    if (again.Step()) {
        for (std::size_t k = 0; k < read.size(); ++k)
            row[read[k]] = detail::ReadColumn(again.get(), static_cast<int>(k), m.columns[read[k]].kind);
    }
}

} // namespace db
