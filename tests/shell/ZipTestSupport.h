/*
 * Whole files move as byte strings through ReadBytes and WriteBytes, and Names gives a folder's
 * listing that tests compare before and after a call. Entry serves both ways: WriteZip and
 * WriteZipRaw build archives with minizip, and ReadZip reads them back into Entry values for
 * checking. WriteZipRaw and Deflate together make an entry whose headers need not match its data.
 * Failures go through gtest EXPECT and ASSERT, so these helpers must run inside a test; an ASSERT
 * here returns only from the helper, not from the test.
 */
#pragma once
// Helpers for the backup and restore tests: whole files, folder listings, and
// zip archives written and read directly through minizip.
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace ziptest {

inline std::string ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Truncates any earlier contents; an open that fails is ignored.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names in a folder (not recursive).
inline std::set<std::string> Names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder gives an empty set, and an error partway stops the listing.
    for (std::filesystem::directory_iterator it(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

// ReadZip fills every field but the password; WriteZip uses only name, data and password.
struct Entry {
    std::string name;
    std::string data;
    unsigned long flag = 0;
    int method = 0;
    std::string password = {}; // when writing: encrypt with it
};

// Every entry of an archive, in order; an empty list when it cannot be read.
inline std::vector<Entry> ReadZip(const std::filesystem::path& path)
{
    std::vector<Entry> entries;
    // A missing file or one that is not an archive yields null, and so an empty list.
    unzFile unz = unzOpen64(path.c_str());
    if (!unz)
        return entries;
    for (int rc = unzGoToFirstFile(unz); rc == UNZ_OK; rc = unzGoToNextFile(unz)) {
        unz_file_info64 info{};
        char name[512] = {};
        EXPECT_EQ(unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        Entry e;
        e.name = name;
        e.flag = info.flag;
        e.method = static_cast<int>(info.compression_method);
        // The archives under test carry no extra fields or comments, so any found is a failure.
        EXPECT_EQ(info.size_file_extra, 0u);
        EXPECT_EQ(info.size_file_comment, 0u);
        EXPECT_EQ(unzOpenCurrentFile(unz), UNZ_OK);
        char block[4096];
        // Stops at end of data (0) or on an error (negative); closing the entry then reports a
        // checksum mismatch when the data read does not match the recorded CRC.
        for (int got; (got = unzReadCurrentFile(unz, block, sizeof block)) > 0;)
            e.data.append(block, static_cast<std::size_t>(got));
        EXPECT_EQ(unzCloseCurrentFile(unz), UNZ_OK) << e.name;
        entries.push_back(e);
    }
    unzClose(unz);
    return entries;
}

// Writes an archive with these entries (name, data, and an optional password).
inline void WriteZip(const std::filesystem::path& path, const std::vector<Entry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const Entry& e : entries) {
        const zip_fileinfo info{};
        // An empty password means the entry is stored unencrypted.
        const char* password = e.password.empty() ? nullptr : e.password.c_str();
        unsigned long crc = 0;
        // Traditional zip encryption needs the CRC before any data is written, since its header
        // check byte comes from it.
        if (password)
            crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
        ASSERT_EQ(zipOpenNewFileInZip3(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0,
                                       -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, password, crc),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Raw deflate data (no zlib header) of `data`.
inline std::string Deflate(const std::string& data)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound leaves room for the worst case, so a single Z_FINISH call ends the stream.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// An archive of one entry holding the already deflated `compressed`, whose
// headers record the size and checksum of `recorded`.
inline void WriteZipRaw(const std::filesystem::path& path, const std::string& name, const std::string& compressed,
                        const std::string& recorded)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    const zip_fileinfo info{};
    // The last argument, raw = 1, makes minizip store the bytes as given without compressing them
    // or counting their size and CRC.
    ASSERT_EQ(zipOpenNewFileInZip2(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, compressed.data(), static_cast<unsigned>(compressed.size())), ZIP_OK);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(recorded.data()), static_cast<uInt>(recorded.size()));
    // Records the size and CRC of `recorded`, not of the compressed data; with only half the data
    // compressed, the headers claim the whole length.
    ASSERT_EQ(zipCloseFileInZipRaw(zip, static_cast<uLong>(recorded.size()), crc), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

} // namespace ziptest
