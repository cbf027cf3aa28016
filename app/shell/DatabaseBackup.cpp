#include "app/shell/DatabaseBackup.h"

#include "app/shell/CAdoDatabase.h"
#include "app/shell/ZipArchive.h"
#include "platform/base/Leftovers.h"
#include "platform/base/SaveGuard.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

void ProtectDatabaseFromSaves()
{
    base::ProtectFromSaves(kDatabaseFileName);
    // The files the database engine keeps beside it, present or not: while a
    // change is under way they put the database right after a crash, and the
    // engine takes (and deletes) any file of such a name for its own.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        base::ProtectFromSaves(std::string(kDatabaseFileName) + suffix);
}

bool BackupDatabaseZip(const std::string& zipPath, BackupRefusal* refused)
{
    if (base::IsSameFile(zipPath, kDatabaseFileName))
        return false;
    // A damaged register must never take the place of an earlier archive,
    // which may be the last sound copy of it.
    const auto refuse = [refused](BackupRefusal why) {
        if (refused)
            *refused = why;
        return false;
    };
    const auto refusalFor = [](const db::Error* error) {
        if (error && error->kind() == db::Error::Kind::Damaged)
            return BackupRefusal::Damaged;
        if (error && error->kind() == db::Error::Kind::Unopenable)
            return BackupRefusal::Unopenable;
        return BackupRefusal::None;
    };
    // A read transaction holds the file's shared lock until it ends: no other
    // connection can write the file while it is checked and copied.
    CAdoDatabase lock(true);
    if (!lock.Open(kDatabaseFileName))
        return refuse(refusalFor(lock.LastError()));
    db::Connection& connection = *lock.m_pConnection;
    try {
        db::Command(connection, "BEGIN").Run();
        if (!connection.IsSound())
            return refuse(BackupRefusal::Damaged);
    } catch (const db::Error& e) {
        return refuse(refusalFor(&e));
    }
    // The file is read through the connection's own descriptor: opening and
    // closing another one would drop this process's locks on the file, the
    // one held here included, and let a writer in half-way through the copy.
    ZipSource source{kDatabaseFileName, {}};
    try {
        source.size = connection.FileSize();
    } catch (const db::Error&) {
        return false;
    }
    source.read = [&connection](std::uint64_t offset, char* buffer, std::size_t size) {
        return connection.ReadFile(offset, buffer, size);
    };
    const bool written = WriteZipArchive(zipPath, {source});
    lock.Close(); // ends the transaction
    return written;
}

std::string UnopenableMessage(const std::string& then)
{
    return db::Error::Sentence(db::Error::Kind::Unopenable) + "\r\n" + then;
}

namespace {

constexpr const char* kRestoreFileName = "data8FF7.tmp";

// The folders RestoreTempFilePath made and that are still there: only these
// are ever removed with their file.
std::mutex& RestoreFoldersMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& RestoreFolders()
{
    static std::set<std::string> folders;
    return folders;
}

bool IsRestoreFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> guard(RestoreFoldersMutex());
    return RestoreFolders().count(folder) != 0;
}

} // namespace

bool RestoreDatabaseZip(const std::string& zipPath, const std::string& target, std::uint64_t maxBytes,
                        bool* targetUnwritable)
{
    bool unwritable = target.empty();
    if (!unwritable && ExtractFirstEntry(zipPath, kDatabaseFileName, target, maxBytes, &unwritable))
        return true;
    if (targetUnwritable)
        *targetUnwritable = unwritable;
    if (IsRestoreFolder(std::filesystem::path(target).parent_path().string()))
        RemoveRestoreTempFile(target);
    return false;
}

std::string RestoreTempFolder()
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : folder.string();
}

std::string RestoreTempFilePath()
{
    // A folder with a name no one else has, open to its owner only; a killed
    // restore leaves it for the next start.
    std::string folder;
    const std::string prefix = (std::filesystem::path(RestoreTempFolder()) / "quillane-restore-").string();
    if (base::MakeRecordedLeftover(prefix, [](const std::string& name) { return ::mkdir(name.c_str(), 0700); },
                                   folder) < 0)
        return {};
    {
        const std::lock_guard<std::mutex> guard(RestoreFoldersMutex());
        RestoreFolders().insert(folder);
    }
    return (std::filesystem::path(folder) / kRestoreFileName).string();
}

void RemoveRestoreTempFile(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::lock_guard<std::mutex> guard(RestoreFoldersMutex());
    if (RestoreFolders().count(folder) != 0) {
        // Ours alone: whatever else the restore left in it goes too.
        std::filesystem::remove_all(folder, ec);
        RestoreFolders().erase(folder);
        base::ForgetLeftover(folder);
    }
}
