#pragma once
#include "platform/db/Password.h"
#include "platform/db/Variant.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace db {

class Recordset;

// One connection to a database file, used by one thread at a time. Every
// failure throws db::Error with the engine's description.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file keyed with the password; never creates one. A
    // wrong password or a file that is not a database fails here. Two
    // connections to one file wait for each other's locks for a while
    // instead of failing at once.
    void Open(const std::string& path, const std::string& password = DatabasePassword());
    bool IsOpen() const { return db_ != nullptr; }
    // Rolls back a transaction still open.
    void Close() noexcept;

    // One statement of the Jet dialect (see JetSql.h) with each "?" bound to
    // the next value. Execute returns the count of rows changed; Query fills
    // the recordset with every row of the result.
    int Execute(std::string_view sql, const std::vector<Variant>& params = {});
    void Query(std::string_view sql, const std::vector<Variant>& params, Recordset& into);

    // A transaction takes the write lock at once, so two writers never dead-lock.
    void Begin();
    void Commit();
    void Rollback() noexcept;
    bool InTransaction() const;

    // The engine's quick check of the whole file: false when it finds the file
    // damaged, or cannot read a page of it for damage; other failures throw.
    bool IsSound();

    // The columns of a table in their order; empty when there is no such table.
    std::vector<std::string> Columns(std::string_view table);
    // Whether the table has that column (names match as the engine matches them).
    bool HasColumn(std::string_view table, std::string_view column);

    // What "@@IDENTITY" gives: the automatic number of the row this connection
    // inserted last; 0 before any insert and after an insert that failed.
    std::int64_t LastIdentity() const { return identity_; }

    // The bytes of the database file as they stand, read through the engine's
    // own descriptor of it: closing any other descriptor of the file would
    // drop every lock this process holds on it, those of other connections
    // included. FileSize throws on failure; ReadFile is false on a failed or
    // short read. A read transaction keeps writers out meanwhile.
    std::uint64_t FileSize() const;
    bool ReadFile(std::uint64_t offset, void* buffer, std::size_t size) const;

    // For the recordset's write-back.
    sqlite3* Handle() const { return db_; }
    void NoteInsert(std::string_view table, bool succeeded);

private:
    bool HasAutoNumber(std::string_view table);
    const std::vector<std::string>& YesNoColumns(std::string_view table);
    void Run(sqlite3* db, const char* sql);

    sqlite3* db_ = nullptr;
    std::int64_t identity_ = 0;
    std::map<std::string, bool> autoNumber_;
    std::map<std::string, std::vector<std::string>> yesNo_;
};

// Whether two table or column names name the same thing to the engine:
// ASCII letters match in either case, every other byte as it is.
bool SameName(std::string_view a, std::string_view b);

} // namespace db
