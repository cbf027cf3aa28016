#pragma once
#include <cstdint>
#include <string>

// Backup and restore of the database file "Data.dll" of the current folder
// through zip archives holding that one file.

// The file name of the database inside the data folder and inside a backup.
inline constexpr const char* kDatabaseFileName = "Data.dll";

// The largest database a restore accepts from an archive.
inline constexpr std::uint64_t kMaxRestoreBytes = std::uint64_t{2} << 30;

// Writes a backup archive at zipPath: one entry "Data.dll", byte for byte the
// database file, copied while a read transaction keeps every writer out so the
// copy is one consistent state. False when the database cannot be opened or
// read or the archive cannot be written; no archive is left then.
bool BackupDatabaseZip(const std::string& zipPath);

// Extracts the database of a backup archive into target (a temporary file):
// true when the archive's first entry is named "Data.dll" exactly and was
// written whole with a matching checksum. The current database is never touched.
bool RestoreDatabaseZip(const std::string& zipPath, const std::string& target,
                        std::uint64_t maxBytes = kMaxRestoreBytes);

// Where a restore extracts the backup's database: "data8FF7.tmp" in the
// system's temporary folder.
std::string RestoreTempFilePath();
