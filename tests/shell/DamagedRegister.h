#pragma once
// Ways a register file is found damaged on disk, each made from a sound one,
// and the files the database engine leaves beside one.
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Password.h"
#include "tests/platform/DbTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace damage {

inline std::uintmax_t PageStart(std::uintmax_t offset)
{
    return offset / 1024 * 1024;
}

// One 1 KiB page three quarters into the file overwritten: in a register of
// some size, that page holds measurements or values, not the settings.
inline void OverwritePage(const std::string& file)
{
    const std::uintmax_t at = PageStart(std::filesystem::file_size(file) * 3 / 4);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    const std::string junk(1024, 'Z');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

inline void Truncate(const std::string& file)
{
    std::filesystem::resize_file(file, PageStart(std::filesystem::file_size(file) / 2));
}

inline void RandomBytes(const std::string& file)
{
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 214013u + 2531011u;
        c = static_cast<char>(state >> 16);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void ShorterThanAPage(const std::string& file)
{
    std::filesystem::resize_file(file, 1000);
}

inline void ZeroBytes(const std::string& file)
{
    std::filesystem::resize_file(file, 0);
}

inline void Missing(const std::string& file)
{
    std::filesystem::remove(file);
}

struct Case {
    const char* what;
    void (*apply)(const std::string& file);
    bool settingsReadable; // the settings tables of the damaged file can still be read whole
    bool file;             // a file is left at all
};

inline const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"a page overwritten", OverwritePage, true, true},
        {"truncated to half", Truncate, false, true},
        {"shorter than a page", ShorterThanAPage, false, true},
        {"zero bytes", ZeroBytes, false, true},
        {"missing", Missing, false, false},
    };
    return cases;
}

// A register with another password than the configured one, as re-keying
// leaves it (the shipped default password to "another1").
inline void OtherPassword(const std::string& file)
{
    dbtest::Rekey(file, std::string(db::kDefaultPassword), "another1");
}

// Files at least a page long whose first page the configured password does
// not decrypt: a sound register with another password looks just like noise.
struct Unopenable {
    const char* what;
    void (*apply)(const std::string& file);
};

inline const std::vector<Unopenable>& UnopenableCases()
{
    static const std::vector<Unopenable> cases = {
        {"another password", OtherPassword},
        {"random bytes", RandomBytes},
    };
    return cases;
}

// Leaves beside `file` the journal of a write killed half-way through its
// transaction, after the engine had spilled changed pages into the file: a
// hot journal, which the engine plays back at the next open. True when the
// journal is there.
inline bool LeaveHotJournal(const std::string& file)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            db::Connection connection;
            connection.Open(file);
            connection.Execute("PRAGMA cache_size=10");
            connection.Begin();
            db::Command add = db::Command::Insert(connection, "GroupList", {"Name", "Description"});
            for (int i = 0; i < 2000; ++i)
                add.Run({db::Variant::Text("lost group"), db::Variant::Text(std::string(200, 'x'))});
            ::raise(SIGKILL); // with the transaction open
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    std::error_code ec;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) &&
           std::filesystem::file_size(file + "-journal", ec) > 0 && !ec;
}

// Leaves beside `file` a write-ahead log and its index, of writes to a copy
// of it that were never checkpointed into that copy.
inline void LeaveWriteAheadLog(const std::string& file)
{
    namespace fs = std::filesystem;
    const std::string copy = file + ".logged";
    fs::copy_file(file, copy);
    {
        db::Connection connection;
        connection.Open(copy);
        connection.Execute("PRAGMA journal_mode=WAL");
        connection.Execute("PRAGMA wal_autocheckpoint=0");
        connection.Begin();
        db::Command add = db::Command::Insert(connection, "GroupList", {"Name", "Description"});
        for (int i = 0; i < 200; ++i)
            add.Run({db::Variant::Text("logged group"), db::Variant::Text(std::string(200, 'y'))});
        connection.Execute("delete from Examer");
        connection.Commit();
        fs::copy_file(copy + "-wal", file + "-wal");
        fs::copy_file(copy + "-shm", file + "-shm");
    }
    for (const char* ending : {"", "-wal", "-shm"})
        fs::remove(copy + ending);
}

// The names in the folder that begin with prefix.
inline std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    return names;
}

} // namespace damage
