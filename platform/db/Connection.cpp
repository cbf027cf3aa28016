// The engine's key function is declared only for builds with encryption.
#define SQLITE_HAS_CODEC 1
#include "platform/db/Connection.h"

#include "platform/db/Error.h"
#include "platform/db/JetSql.h"
#include "platform/db/NoCase.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/db/Statement.h"

#include <openssl/crypto.h>

#include <climits>
#include <memory>

namespace db {
namespace {

// How long one connection waits for another's lock before it gives up.
constexpr int kBusyTimeoutMs = 5000;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

void RequireOpen(sqlite3* db)
{
    if (!db)
        throw Error("データベースが開かれていません。");
}

sqlite3_file* MainFile(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return nullptr;
    return file;
}

// Exactly `size` bytes at `offset` of the database file; false on a short read.
bool ReadMainFile(sqlite3* db, std::uint64_t offset, void* buffer, std::size_t size)
{
    sqlite3_file* file = MainFile(db);
    return file && size <= static_cast<std::size_t>(INT_MAX) &&
           file->pMethods->xRead(file, buffer, static_cast<int>(size), static_cast<sqlite3_int64>(offset)) == SQLITE_OK;
}

// Whether the database file is shorter than one page of the engine's cipher
// (its page size needs no key).
bool ShorterThanAPage(sqlite3* db)
{
    sqlite3_file* file = MainFile(db);
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return false;
    int pageSize = 1024;
    detail::Statement st(db, "PRAGMA cipher_page_size", std::nothrow);
    if (st.ok() && sqlite3_step(st.get()) == SQLITE_ROW && sqlite3_column_int(st.get(), 0) > 0)
        pageSize = sqlite3_column_int(st.get(), 0);
    return size < pageSize;
}

struct ColumnInfo {
    std::string name;
    std::string type; // as declared
};

// The columns of a table, in order; none when there is no such table.
std::vector<ColumnInfo> TableInfo(sqlite3* db, std::string_view table)
{
    std::vector<ColumnInfo> columns;
    detail::Statement st(db, "PRAGMA table_info(" + detail::QuoteName(table) + ")");
    while (st.Step()) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
        columns.push_back({name ? name : "", type ? type : ""});
    }
    return columns;
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

void Connection::Open(const std::string& path, const std::string& password)
{
    if (db_)
        throw Error("データベースはもう開かれています。");
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file stays missing.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (rc != SQLITE_OK)
        throw Error(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc), raw ? sqlite3_extended_errcode(raw) : rc);

    // The salt is read through the engine's own descriptor of the file:
    // closing another one would drop every lock this process holds on it,
    // those of other connections included.
    Salt salt{};
    if (!ReadMainFile(db.get(), 0, salt.data(), salt.size()))
        throw Error(sqlite3_errstr(SQLITE_NOTADB), SQLITE_NOTADB); // shorter than a salt: not a database
    std::string key = RawKeyText(password, salt);
    const int keyed = sqlite3_key(db.get(), key.data(), static_cast<int>(key.size()));
    OPENSSL_cleanse(key.data(), key.size());
    if (keyed != SQLITE_OK)
        ThrowLastError(db.get());
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // The key is only tried on the first read: make it now, so that a wrong
    // password or a foreign file fails at open.
    if (sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string text = sqlite3_errmsg(db.get());
        const int code = sqlite3_extended_errcode(db.get());
        // A first page that the key does not decrypt comes from a wrong
        // password as much as from damage: only a file shorter than a page
        // is surely damaged.
        if ((code & 0xFF) == SQLITE_NOTADB && !ShorterThanAPage(db.get()))
            throw Error(text, Error::Kind::Unopenable);
        throw Error(text, code);
    }
    db_ = db.release();
    identity_ = 0;
    autoNumber_.clear();
    yesNo_.clear();
}

void Connection::Close() noexcept
{
    if (db_) {
        sqlite3_close_v2(db_); // an open transaction is rolled back
        db_ = nullptr;
    }
    identity_ = 0;
    autoNumber_.clear();
    yesNo_.clear();
}

int Connection::Execute(std::string_view sql, const std::vector<Variant>& params)
{
    Recordset rows;
    Query(sql, params, rows);
    return rows.impl().changes;
}

void Connection::Query(std::string_view sql, const std::vector<Variant>& params, Recordset& into)
{
    RequireOpen(db_);
    into.Close();
    const JetStatement statement = TranslateJet(sql, identity_);

    // A select that can carry the row id gets it, so that its rows can be written back.
    std::unique_ptr<detail::Statement> st;
    bool withRowid = false;
    if (!statement.sqlWithRowid.empty()) {
        st = std::make_unique<detail::Statement>(db_, statement.sqlWithRowid, std::nothrow);
        withRowid = st->ok();
    }
    if (!withRowid)
        st = std::make_unique<detail::Statement>(db_, statement.sql);

    // Yes/No columns hold -1 and 0 only: a statement that writes a table with
    // such columns is followed, in the same savepoint, by turning any other
    // non-zero value into -1.
    const bool writes = statement.kind == JetStatement::Kind::Insert || statement.kind == JetStatement::Kind::Update;
    const std::vector<std::string>* yesNo = writes && !statement.table.empty() ? &YesNoColumns(statement.table) : nullptr;
    if (yesNo && yesNo->empty())
        yesNo = nullptr;

    Recordset::Impl& rs = into.impl();
    // With the row id, it is the last column.
    const int count = sqlite3_column_count(st->get()) - (withRowid ? 1 : 0);
    std::string table;
    bool oneTable = withRowid;
    bool anyOrigin = false;
    if (withRowid) {
        const char* t = sqlite3_column_table_name(st->get(), count);
        table = t ? t : "";
        oneTable = !table.empty();
    }
    for (int c = 0; c < count; ++c) {
        Recordset::Impl::Column column;
        const char* name = sqlite3_column_name(st->get(), c);
        column.name = name ? name : "";
        column.kind = detail::KindFromDeclaredType(sqlite3_column_decltype(st->get(), c));
        const char* origin = sqlite3_column_origin_name(st->get(), c);
        const char* from = sqlite3_column_table_name(st->get(), c);
        if (origin && from) {
            if (!detail::EqualsNoCase(from, table))
                oneTable = false;
            column.origin = origin;
            anyOrigin = true;
        }
        rs.columns.push_back(std::move(column));
    }
    if (oneTable && anyOrigin)
        rs.table = table;
    else
        for (auto& column : rs.columns)
            column.origin.clear();

    try {
        st->Bind(params);
        if (yesNo)
            Run(db_, "SAVEPOINT jet_yesno");
        try {
            while (st->Step()) {
                if (withRowid)
                    rs.rowids.push_back(sqlite3_column_int64(st->get(), count));
                std::vector<Variant> row;
                row.reserve(rs.columns.size());
                for (int c = 0; c < count; ++c)
                    row.push_back(detail::ReadColumn(st->get(), c, rs.columns[static_cast<std::size_t>(c)].kind));
                rs.rows.push_back(std::move(row));
            }
            rs.changes = writes || statement.kind == JetStatement::Kind::Delete ? sqlite3_changes(db_) : 0;
            if (yesNo) {
                const std::string table = detail::QuoteName(statement.table);
                for (const std::string& column : *yesNo) {
                    const std::string name = detail::QuoteName(column);
                    detail::Statement fix(db_, "UPDATE " + table + " SET " + name + "=-1 WHERE " + name + "<>0 AND " + name + "<>-1");
                    fix.Step();
                }
                Run(db_, "RELEASE jet_yesno");
            }
        } catch (const Error&) {
            if (yesNo && !sqlite3_get_autocommit(db_)) {
                sqlite3_exec(db_, "ROLLBACK TO jet_yesno", nullptr, nullptr, nullptr);
                sqlite3_exec(db_, "RELEASE jet_yesno", nullptr, nullptr, nullptr);
            }
            if (statement.kind == JetStatement::Kind::Insert)
                NoteInsert(statement.table, false);
            throw;
        }
        if (statement.kind == JetStatement::Kind::Insert)
            NoteInsert(statement.table, true);
    } catch (...) {
        rs.Reset();
        throw;
    }
    if (!withRowid)
        rs.rowids.assign(rs.rows.size(), 0);
    rs.connection = this;
    rs.changed.assign(rs.columns.size(), false);
    rs.open = true;
}

std::uint64_t Connection::FileSize() const
{
    RequireOpen(db_);
    sqlite3_file* file = MainFile(db_);
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < 0)
        throw Error("データベースファイルの大きさを読めません。");
    return static_cast<std::uint64_t>(size);
}

bool Connection::ReadFile(std::uint64_t offset, void* buffer, std::size_t size) const
{
    return db_ && ReadMainFile(db_, offset, buffer, size);
}

void Connection::Run(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        ThrowLastError(db);
}

void Connection::Begin()
{
    RequireOpen(db_);
    Run(db_, "BEGIN IMMEDIATE");
}

void Connection::Commit()
{
    RequireOpen(db_);
    Run(db_, "COMMIT");
}

void Connection::Rollback() noexcept
{
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Connection::InTransaction() const
{
    return db_ && !sqlite3_get_autocommit(db_);
}

bool Connection::IsSound()
{
    RequireOpen(db_);
    try {
        detail::Statement check(db_, "PRAGMA quick_check(1)");
        if (!check.Step())
            return false;
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        return verdict && std::string_view(verdict) == "ok";
    } catch (const Error& e) {
        if (e.kind() == Error::Kind::Damaged)
            return false;
        throw;
    }
}

void Connection::NoteInsert(std::string_view table, bool succeeded)
{
    if (!succeeded) {
        identity_ = 0; // a failed insert never leaves an earlier row's number behind
        return;
    }
    if (db_ && HasAutoNumber(table))
        identity_ = sqlite3_last_insert_rowid(db_);
}

std::vector<std::string> Connection::Columns(std::string_view table)
{
    RequireOpen(db_);
    std::vector<std::string> columns;
    for (const ColumnInfo& column : TableInfo(db_, table))
        columns.push_back(column.name);
    return columns;
}

bool Connection::HasColumn(std::string_view table, std::string_view column)
{
    RequireOpen(db_);
    const std::string t(table);
    const std::string c(column);
    return sqlite3_table_column_metadata(db_, "main", t.c_str(), c.c_str(), nullptr, nullptr, nullptr, nullptr,
                                         nullptr) == SQLITE_OK;
}

const std::vector<std::string>& Connection::YesNoColumns(std::string_view table)
{
    const std::string key = detail::AsciiLower(table);
    if (const auto it = yesNo_.find(key); it != yesNo_.end())
        return it->second;
    std::vector<std::string> columns;
    for (const ColumnInfo& column : TableInfo(db_, table)) {
        if (detail::KindFromDeclaredType(column.type.c_str()) == detail::ColumnKind::Bool)
            columns.push_back(column.name);
    }
    return yesNo_.emplace(key, std::move(columns)).first->second;
}

bool Connection::HasAutoNumber(std::string_view table)
{
    const std::string key = detail::AsciiLower(table);
    if (const auto it = autoNumber_.find(key); it != autoNumber_.end())
        return it->second;
    bool autoNumber = false;
    detail::Statement st(db_, "SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
    st.Bind(1, Variant::Text(std::string(table)));
    if (st.Step()) {
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        autoNumber = sql && detail::AsciiLower(sql).find("autoincrement") != std::string::npos;
    }
    autoNumber_[key] = autoNumber;
    return autoNumber;
}

bool SameName(std::string_view a, std::string_view b)
{
    return detail::EqualsNoCase(a, b);
}

} // namespace db
