#include "app/shell/ZipArchive.h"

#include "platform/base/ReplacingFile.h"
#include "platform/base/SaveGuard.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kZipPiece = 1024;   // files are read into the archive in pieces of this size
constexpr unsigned kUnzipBlock = 8192;    // and extracted in blocks of this size
constexpr unsigned long kUtf8Names = 0x800; // general-purpose flag bit 11
constexpr unsigned long kEncrypted = 0x1;   // general-purpose flag bit 0
// "Made by" Unix, zip 3.0: unzippers on Unix then take the names flagged
// UTF-8 as UTF-8, where from MS-DOS they would convert them from a DOS code
// page. An entry made by Unix carries its mode in the high half of the
// external attributes, which unzip restores as it stands (a zero mode would
// leave the extracted file unreadable): a plain file, its owner's alone, as
// the files of the data folder are.
constexpr unsigned long kMadeByUnix = (3u << 8) | 30u;
constexpr unsigned long kEntryMode = 0100600;
constexpr int kMemLevel = 8;
constexpr std::uint64_t kZip64Threshold = 0xFFFFFFFFu;

struct CloseZip {
    void operator()(void* zip) const { zipClose(zip, nullptr); }
};
struct CloseUnzip {
    void operator()(void* unz) const { unzClose(unz); }
};
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ZipHandle = std::unique_ptr<void, CloseZip>;
using UnzipHandle = std::unique_ptr<void, CloseUnzip>;
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

// Reads the next piece of an entry's data into `piece`: the count of bytes
// read, 0 at the end; nullopt when a read failed.
using PieceReader = std::function<std::optional<std::size_t>(std::array<char, kZipPiece>& piece)>;

bool AddEntryData(zipFile zip, const std::string& name, std::uint64_t size, const PieceReader& next)
{
    const int zip64 = size >= kZip64Threshold ? 1 : 0;
    zip_fileinfo info{};
    info.external_fa = kEntryMode << 16;
    if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0,
                                -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, kUtf8Names,
                                zip64) != ZIP_OK)
        return false;
    std::array<char, kZipPiece> piece{};
    bool ok = true;
    for (;;) {
        const std::optional<std::size_t> got = next(piece);
        if (!got) {
            ok = false;
            break;
        }
        if (*got == 0)
            break;
        if (zipWriteInFileInZip(zip, piece.data(), static_cast<unsigned>(*got)) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    if (zipCloseFileInZip(zip) != ZIP_OK)
        ok = false;
    return ok;
}

bool AddEntry(zipFile zip, const ZipSource& source)
{
    if (source.read) {
        std::uint64_t offset = 0;
        return AddEntryData(zip, source.name, source.size,
                            [&](std::array<char, kZipPiece>& piece) -> std::optional<std::size_t> {
                                const std::size_t want = static_cast<std::size_t>(
                                    std::min<std::uint64_t>(piece.size(), source.size - offset));
                                if (want == 0)
                                    return 0;
                                if (!source.read(offset, piece.data(), want))
                                    return std::nullopt;
                                offset += want;
                                return want;
                            });
    }

    FileHandle in(std::fopen(source.file.c_str(), "rb"));
    if (!in)
        return false;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(source.file, ec);
    if (ec)
        return false;
    return AddEntryData(zip, source.name, size, [&](std::array<char, kZipPiece>& piece) -> std::optional<std::size_t> {
        const std::size_t got = std::fread(piece.data(), 1, piece.size(), in.get());
        if (got == 0 && std::ferror(in.get()))
            return std::nullopt;
        return got;
    });
}

} // namespace

bool WriteZipArchive(const fs::path& zipPath, const std::vector<ZipSource>& entries)
{
    if (base::IsProtectedFile(zipPath.string()))
        return false;
    base::ReplacingFile pending(zipPath.string(), base::FileAccess::Kept);
    if (!pending.ok())
        return false;
    pending.CloseFd(); // minizip opens the file by its name
    ZipHandle zip(zipOpen64(pending.pendingPath().c_str(), APPEND_STATUS_CREATE));
    if (!zip)
        return false;
    for (const ZipSource& entry : entries) {
        if (!AddEntry(zip.get(), entry))
            return false;
    }
    if (zipClose(zip.release(), nullptr) != ZIP_OK)
        return false;
    return pending.Commit();
}

bool ExtractFirstEntry(const fs::path& zipPath, std::string_view name, const fs::path& target, std::uint64_t maxBytes,
                       bool* writeFailed)
{
    const auto unwritable = [writeFailed] {
        if (writeFailed)
            *writeFailed = true;
        return false;
    };
    UnzipHandle unz(unzOpen64(zipPath.c_str()));
    if (!unz || unzGoToFirstFile(unz.get()) != UNZ_OK)
        return false;

    unz_file_info64 info{};
    std::array<char, 256> entryName{};
    if (unzGetCurrentFileInfo64(unz.get(), &info, entryName.data(), static_cast<uLong>(entryName.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return false;
    if (info.size_filename != name.size() || std::string_view(entryName.data(), info.size_filename) != name)
        return false;
    if ((info.flag & kEncrypted) != 0 || info.uncompressed_size > maxBytes)
        return false;

    if (unzOpenCurrentFile(unz.get()) != UNZ_OK)
        return false;
    struct CloseCurrent {
        unzFile unz;
        bool open = true;
        ~CloseCurrent()
        {
            if (open)
                unzCloseCurrentFile(unz);
        }
    } current{unz.get()};

    base::ReplacingFile pending(target.string(), base::FileAccess::OwnerOnly);
    if (!pending.ok())
        return unwritable();
    const int fd = ::dup(pending.fd());
    FileHandle out(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
    if (!out) {
        if (fd >= 0)
            ::close(fd);
        return unwritable();
    }

    std::array<char, kUnzipBlock> block{};
    std::uint64_t total = 0;
    for (;;) {
        const int got = unzReadCurrentFile(unz.get(), block.data(), kUnzipBlock);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        total += static_cast<std::uint64_t>(got);
        if (total > maxBytes)
            return false;
        if (std::fwrite(block.data(), 1, static_cast<std::size_t>(got), out.get()) != static_cast<std::size_t>(got))
            return unwritable();
    }
    if (total != info.uncompressed_size)
        return false;
    // Closing the entry after reading all of it checks its CRC.
    current.open = false;
    if (unzCloseCurrentFile(unz.get()) != UNZ_OK)
        return false;
    if (std::fclose(out.release()) != 0 || !pending.Commit())
        return unwritable();
    return true;
}

bool ArchiveReportsZip(const std::string& zipPath)
{
    std::vector<ZipSource> entries;
    std::error_code ec;
    for (fs::directory_iterator it("Reports", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        entries.push_back({it->path().filename().string(), it->path()});
    }
    // A missing folder gives an empty archive; one that cannot be listed, none.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return false;
    std::sort(entries.begin(), entries.end(), [](const ZipSource& a, const ZipSource& b) { return a.name < b.name; });
    return WriteZipArchive(zipPath, entries);
}
