#pragma once
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

// The one door of the program to its database file. Build one on the stack,
// Open "Data.dll", run statements, read the recordset, let it go.
// Failures are shown through base::ShowMessage unless the object is quiet.
// Values from outside the program are bound as parameters ("?" in the SQL text),
// never formatted into it.
class CAdoDatabase {
public:
    explicit CAdoDatabase(bool quiet = false);
    ~CAdoDatabase();
    CAdoDatabase(const CAdoDatabase&) = delete;
    CAdoDatabase& operator=(const CAdoDatabase&) = delete;

    bool Open(const std::string& path);
    bool OpenRecordset(const std::string& sql, const std::vector<db::Variant>& params = {});
    bool Execute(const std::string& sql, const std::vector<db::Variant>& params = {});
    void Close();

    // Transactions for callers that must change several tables at once.
    bool BeginTrans();
    bool CommitTrans();
    void RollbackTrans();

    // The last failure of this object, shown or not; none before the first.
    const db::Error* LastError() const { return m_lastError ? &*m_lastError : nullptr; }

    std::unique_ptr<db::Connection> m_pConnection;
    bool m_bQuiet = false;
    std::unique_ptr<db::Recordset> m_pRecordset; // never null

private:
    bool Failed(const db::Error& error, const std::string& shown);

    std::optional<db::Error> m_lastError;
};
