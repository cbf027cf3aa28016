#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Zip archives of the data folder. Every entry is deflated at level 9 with no
// extra field, comment or password, made by Unix with the mode of a private
// file (0600) and otherwise an all-zero file-info record; entry names are
// stored as UTF-8 (general-purpose flag bit 11).

// One entry to write: its name in the archive and the file that fills it.
// When `read` is set, it fills the entry instead of `file`: `size` bytes in
// all, each piece read at its offset; it returns false when a read failed.
struct ZipSource {
    std::string name;
    std::filesystem::path file;
    std::function<bool(std::uint64_t offset, char* buffer, std::size_t size)> read = {};
    std::uint64_t size = 0;
};

// Writes the entries, in order, into a new archive at zipPath. The archive is
// built under a temporary name beside zipPath and renamed into place only when
// every step succeeded: on failure nothing is left behind and a file already
// at zipPath is untouched. A link at zipPath is followed and the file it
// points to replaced. An archive written over a file keeps that file's mode;
// a new one gets the permissions of any new file (0666 less the umask). A
// target the program protects (its database, see base::ProtectFromSaves) is
// refused.
bool WriteZipArchive(const std::filesystem::path& zipPath, const std::vector<ZipSource>& entries);

// Extracts the archive's first entry into target, provided that entry is named
// `name` exactly (case matters), is not encrypted, and holds at most maxBytes.
// The data goes to a temporary file beside target, which replaces target only
// once the whole entry was read and its checksum matched; on failure target is
// untouched. Later entries are ignored. A failure to write beside target sets
// writeFailed, when given.
bool ExtractFirstEntry(const std::filesystem::path& zipPath, std::string_view name,
                       const std::filesystem::path& target, std::uint64_t maxBytes, bool* writeFailed = nullptr);

// Archives every file of the folder "Reports" of the current folder under its
// own name, sorted by name; sub-folders are not entered. A missing or empty
// folder gives an archive with no entries. False when the archive could not be
// written or a file could not be read (no archive is left then).
bool ArchiveReportsZip(const std::string& zipPath);
