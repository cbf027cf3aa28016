#include "app/shell/DatabaseBackup.h"

#include "app/shell/CAdoDatabase.h"
#include "app/shell/ZipArchive.h"
#include "platform/db/Connection.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <system_error>

bool BackupDatabaseZip(const std::string& zipPath)
{
    // A read transaction holds the file's shared lock until it ends: no other
    // connection can write the file while it is copied.
    CAdoDatabase lock(true);
    if (!lock.Open(kDatabaseFileName))
        return false;
    sqlite3* handle = lock.m_pConnection->Handle();
    if (sqlite3_exec(handle, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    const bool written = WriteZipArchive(zipPath, {{kDatabaseFileName, kDatabaseFileName}});
    lock.Close(); // ends the transaction
    return written;
}

bool RestoreDatabaseZip(const std::string& zipPath, const std::string& target, std::uint64_t maxBytes)
{
    return ExtractFirstEntry(zipPath, kDatabaseFileName, target, maxBytes);
}

std::string RestoreTempFilePath()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    return (folder / "data8FF7.tmp").string();
}
