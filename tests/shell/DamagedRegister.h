#pragma once
// Ways a register file is found damaged on disk, each made from a sound one.
#include "platform/db/Password.h"
#include "tests/platform/DbTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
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
