#pragma once
#include <cstdint>
#include <string>

// Backup and restore of the database file "Data.dll" of the current folder
// through zip archives holding that one file.

// The file name of the database inside the data folder and inside a backup.
inline constexpr const char* kDatabaseFileName = "Data.dll";

// The largest database a restore accepts from an archive.
inline constexpr std::uint64_t kMaxRestoreBytes = std::uint64_t{2} << 30;

// Names the database file of the current folder, and the files the database
// engine keeps beside it (present or not), as files that no save the program
// offers may write over (base::SaveTargetAllowed).
void ProtectDatabaseFromSaves();

// Writes a backup archive at zipPath: one entry "Data.dll", byte for byte the
// database file, copied while a read transaction keeps every writer out so the
// copy is one consistent state. False when the database cannot be opened or
// read or the archive cannot be written; no archive is left then. A zipPath
// that is the database file itself, by whatever path or link, is refused.
// A damaged database, and one that cannot be opened with the configured
// password, is refused before anything is written (refused, when given, then
// says which): an archive already at zipPath stays as it was.
enum class BackupRefusal { None, Damaged, Unopenable };
bool BackupDatabaseZip(const std::string& zipPath, BackupRefusal* refused = nullptr);

// The sentence that the configured password does not open the database (and
// where it is set), with `then` on the next line.
std::string UnopenableMessage(const std::string& then);

// Extracts the database of a backup archive into target (a temporary file):
// true when the archive's first entry is named "Data.dll" exactly and was
// written whole with a matching checksum. The current database is never
// touched. On failure target is left as it was, except that a target given
// by RestoreTempFilePath goes, its folder with it. targetUnwritable, when
// given, tells a failure to write the target (an empty one included) from a
// fault of the archive.
bool RestoreDatabaseZip(const std::string& zipPath, const std::string& target,
                        std::uint64_t maxBytes = kMaxRestoreBytes, bool* targetUnwritable = nullptr);

// The system's temporary folder, where restores extract their backups.
std::string RestoreTempFolder();

// Where a restore extracts the backup's database: "data8FF7.tmp" in a new
// folder of its own (a unique name, open to its owner only) in the system's
// temporary folder, made by this call, so that restores of two users or two
// instances never meet. Empty when the folder cannot be made.
std::string RestoreTempFilePath();

// Deletes the file, and when RestoreTempFilePath gave it, the folder made for
// it with everything in it; any other folder stays.
void RemoveRestoreTempFile(const std::string& path);
