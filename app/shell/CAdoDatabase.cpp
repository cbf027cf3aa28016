#include "app/shell/CAdoDatabase.h"

#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <string_view>

namespace {

constexpr int kIdsConnectError = 103; // "データベース接続エラー!"

// The file used to be named inside a connection string of at most 259
// characters: a fixed text, the path in the OEM code page, then the fixed
// text before the 8-character password. A path that would not fit is refused.
constexpr std::string_view kConnectionHead = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
constexpr std::string_view kConnectionTail = ";Jet OLEDB:DataBase Password=";
constexpr std::size_t kPasswordLength = 8;
constexpr std::size_t kConnectionLimit = 259;

// Length of a UTF-8 path in the Japanese OEM code page: one byte for ASCII
// and half-width katakana, two for every other character.
std::size_t OemLength(std::string_view utf8)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + size > utf8.size())
            size = utf8.size() - i;
        unsigned codePoint = lead;
        if (size == 3 && i + 2 < utf8.size())
            codePoint = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
        const bool halfWidthKana = size == 3 && codePoint >= 0xFF61 && codePoint <= 0xFF9F;
        length += (size == 1 || halfWidthKana) ? 1 : 2;
        i += size;
    }
    return length;
}

} // namespace

CAdoDatabase::CAdoDatabase(bool quiet)
    : m_pConnection(std::make_unique<db::Connection>()), m_bQuiet(quiet), m_pRecordset(std::make_unique<db::Recordset>())
{
}

CAdoDatabase::~CAdoDatabase()
{
    Close();
}

bool CAdoDatabase::Failed(const db::Error& error, const std::string& shown)
{
    m_lastError = error;
    if (!m_bQuiet)
        base::ShowMessage(shown);
    return false;
}

bool CAdoDatabase::Open(const std::string& path)
{
    if (!m_pConnection) {
        if (!m_bQuiet)
            base::ShowMessage("System Error");
        return false;
    }
    try {
        if (kConnectionHead.size() + OemLength(path) + kConnectionTail.size() + kPasswordLength > kConnectionLimit)
            throw db::Error("path too long");
        m_pConnection->Open(path);
    } catch (const db::Error& e) {
        // A password that does not open the file is said so, with where it is set.
        if (e.kind() == db::Error::Kind::Unopenable)
            return Failed(e, res::LoadString(kIdsConnectError) + "\r\n" + e.Description());
        return Failed(e, res::LoadString(kIdsConnectError));
    }
    return true;
}

bool CAdoDatabase::OpenRecordset(const std::string& sql, const std::vector<db::Variant>& params)
{
    try {
        m_pConnection->Query(sql, params, *m_pRecordset);
    } catch (const db::Error& e) {
        return Failed(e, e.Description());
    }
    return true;
}

bool CAdoDatabase::Execute(const std::string& sql, const std::vector<db::Variant>& params)
{
    try {
        m_pConnection->Execute(sql, params);
    } catch (const db::Error& e) {
        return Failed(e, e.Description());
    }
    return true;
}

void CAdoDatabase::Close()
{
    if (m_pRecordset)
        m_pRecordset->Close();
    if (m_pConnection)
        m_pConnection->Close();
}

bool CAdoDatabase::BeginTrans()
{
    try {
        m_pConnection->Begin();
    } catch (const db::Error& e) {
        return Failed(e, e.Description());
    }
    return true;
}

bool CAdoDatabase::CommitTrans()
{
    try {
        m_pConnection->Commit();
    } catch (const db::Error& e) {
        return Failed(e, e.Description());
    }
    return true;
}

void CAdoDatabase::RollbackTrans()
{
    m_pConnection->Rollback();
}
