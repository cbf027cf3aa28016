// tools/prepare-data.sh, the step of ./run.sh that prepares the data folder.
#include "tests/reports/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void MakeFile(const fs::path& path, const std::string& text, fs::perms mode)
{
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

// Every path under `root` (itself as ".") with its mode.
std::map<std::string, unsigned> Modes(const fs::path& root)
{
    std::map<std::string, unsigned> modes{{".", static_cast<unsigned>(fs::status(root).permissions())}};
    for (const auto& entry : fs::recursive_directory_iterator(root))
        modes[fs::relative(entry.path(), root).string()] = static_cast<unsigned>(entry.status().permissions());
    return modes;
}

// Runs the script with `template` and `data` as a user with umask 022 would.
int Prepare(const fs::path& templateFolder, const fs::path& data)
{
    const std::string command = "umask 022 && '" + std::string(QUILLANE_SOURCE) + "/tools/prepare-data.sh' '" +
                                templateFolder.string() + "' '" + data.string() + "' >/dev/null";
    return std::system(command.c_str());
}

constexpr unsigned kPrivateFolder = 0700;
constexpr unsigned kPrivateFile = 0600;

} // namespace

// The data folder holds the clinic's health records: it is its owner's alone,
// whether the script makes it now or an older version made it open.
TEST(PrepareData, TheDataFolderAndItsFilesAreTheOwnersAlone)
{
    TempFolder dir;
    const fs::path source = dir.Path() / "template";
    fs::create_directories(source / "Temp");
    fs::create_directories(source / "Reports");
    const auto open = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    MakeFile(source / "Data.dll", "register", open);
    MakeFile(source / "Temp" / "Pagebg.jpg", "picture", open);

    // An older data folder: open folders, open files, one the clinic has changed.
    const fs::path older = dir.Path() / "older";
    fs::copy(source, older, fs::copy_options::recursive);
    MakeFile(older / "Data.dll", "the clinic's register", open | fs::perms::group_write | fs::perms::others_write);
    MakeFile(older / "Reports" / "01-心臓.htm", "saved page", open);
    fs::permissions(older, fs::perms::all);

    const struct {
        const char* what;
        fs::path data;
        std::string database;
    } cases[] = {
        {"prepared now", dir.Path() / "data", "register"},
        {"prepared by an older version", older, "the clinic's register"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Prepare(source, c.data), 0);
        for (const auto& [path, mode] : Modes(c.data)) {
            const bool folder = fs::is_directory(c.data / path);
            EXPECT_EQ(mode, folder ? kPrivateFolder : kPrivateFile) << path;
        }
        EXPECT_EQ(ReadFile(c.data / "Data.dll"), c.database) << "an existing data folder is kept as it is";
        EXPECT_EQ(ReadFile(c.data / "Temp" / "Pagebg.jpg"), "picture");
    }
}
