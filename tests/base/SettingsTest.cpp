/*
 * Tests reading and writing settings named Group/key in the INI file that the QUILLANE_SETTINGS
 * variable names. Each test points that variable at a file in a fresh temporary folder before any
 * call, and unsets it at the end. The tests check UTF-8 round trips, that writing one key leaves
 * every other line as written, where a new key lands, and that writing through a symbolic link
 * replaces the real file and keeps its mode.
 */
#include "platform/base/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

TEST(Settings, WritesAndReadsBackUtf8InTheFileNamedByTheEnvironment)
{
    // The process id gives each test run a folder of its own.
    const auto dir = std::filesystem::temp_directory_path() / ("quillane-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = (dir / "q.ini").string();
    ::setenv("QUILLANE_SETTINGS", file.c_str(), 1);
    // SettingsPath follows the variable exactly, so the writes below land in this folder.
    EXPECT_EQ(base::SettingsPath(), file);
    // The file does not exist yet, so the default passed in comes back.
    EXPECT_EQ(base::ReadSetting("PageSetup/header", "&w&bPage &p of &P"), "&w&bPage &p of &P");
    ASSERT_TRUE(base::WriteSetting("PageSetup/header", "ヘッダー &b&d"));
    EXPECT_EQ(base::ReadSetting("PageSetup/header"), "ヘッダー &b&d");
    ::unsetenv("QUILLANE_SETTINGS");
    std::filesystem::remove_all(dir);
}

// Writing one setting leaves every other line of the file as it was: a
// password written by hand with commas, quotes or ";" must still be the same
// password after the program saved, say, the page header.
TEST(Settings, WritingOneValueKeepsEveryOtherLineAsWritten)
{
    const auto dir = std::filesystem::temp_directory_path() / ("quillane-settings-keep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = (dir / "q.ini").string();
    ::setenv("QUILLANE_SETTINGS", file.c_str(), 1);
    // CR LF line ends, a comment line, and a password holding commas, a semicolon, quotes and a
    // hash: characters an INI reader may take as separators or comments.
    const std::string handWritten = "; settings of the front desk\r\n"
                                    "[Database]\r\n"
                                    "Password=Zz9!k,ey;x \"q\" #h\r\n"
                                    "\r\n"
                                    "[PageSetup]\r\n"
                                    "header=old\r\n"
                                    "\r\n"
                                    "[Detector]\r\n"
                                    "Backend=simulated\r\n";
    {
        std::ofstream out(file, std::ios::binary);
        out << handWritten;
    }
    // The writes cover an existing key, a new key in an existing group, and a new group.
    ASSERT_TRUE(base::WriteSetting("PageSetup/header", "&b見出し, 1;2"));
    ASSERT_TRUE(base::WriteSetting("PageSetup/footer", "&p / &P"));
    ASSERT_TRUE(base::WriteSetting("Shell/WebPage", "https://example.jp/a=b"));

    // The password is read verbatim, quotes and all.
    EXPECT_EQ(base::ReadVerbatimSetting("Database/Password"), "Zz9!k,ey;x \"q\" #h");
    EXPECT_EQ(base::ReadSetting("PageSetup/header"), "&b見出し, 1;2");
    EXPECT_EQ(base::ReadSetting("PageSetup/footer"), "&p / &P");
    EXPECT_EQ(base::ReadSetting("Shell/WebPage"), "https://example.jp/a=b");
    EXPECT_EQ(base::ReadSetting("Detector/Backend"), "simulated");
    std::ifstream in(file, std::ios::binary);
    const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The untouched lines must still be there byte for byte, CR LF included.
    for (const char* line : {"; settings of the front desk\r\n", "[Database]\r\nPassword=Zz9!k,ey;x \"q\" #h\r\n",
                             "[Detector]\r\nBackend=simulated\r\n"})
        EXPECT_NE(now.find(line), std::string::npos) << line << " in\n" << now;
    ::unsetenv("QUILLANE_SETTINGS");
    std::filesystem::remove_all(dir);
}

namespace {

// A settings file of its own in a fresh folder, named by the environment.
class SettingsFile {
public:
    // mkdtemp replaces the XXXXXX in place and creates a folder of that unique name; if it fails,
    // folder_ stays empty and path() is the relative name quillane.ini.
    SettingsFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillane-settings-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder_ = pattern;
        ::setenv("QUILLANE_SETTINGS", path().c_str(), 1);
    }
    // Unsets the variable first. The error_code form of remove_all keeps a failed removal from
    // throwing out of the destructor.
    ~SettingsFile()
    {
        ::unsetenv("QUILLANE_SETTINGS");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string path() const { return (folder_ / "quillane.ini").string(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// A key the file does not hold yet goes right after the last line of its
// group, in the file's own line ends; the file's other lines stay.
TEST(Settings, ANewKeyLandsAsTheLastLineOfItsGroup)
{
    // Each case shows the file before and after PageSetup/footer=f is written. For example, in a
    // last group ending in a blank line the key goes after margin_top and before that blank line.
    // With no such group, a blank line, the group header and the key are appended in CR LF.
    const struct {
        const char* what;
        const char* before;
        const char* after;
    } cases[] = {
        {"group followed by a blank line and another group",
         "[PageSetup]\nheader=h\n\n[Detector]\nBackend=s\n",
         "[PageSetup]\nheader=h\nfooter=f\n\n[Detector]\nBackend=s\n"},
        {"group followed directly by another group",
         "[PageSetup]\nheader=h\n[Detector]\nBackend=s\n",
         "[PageSetup]\nheader=h\nfooter=f\n[Detector]\nBackend=s\n"},
        {"last group, trailing blank line",
         "[Detector]\nBackend=s\n[PageSetup]\nheader=h\n; margins in mm\nmargin_top=0.75\n\n",
         "[Detector]\nBackend=s\n[PageSetup]\nheader=h\n; margins in mm\nmargin_top=0.75\nfooter=f\n\n"},
        {"last group, no end of line",
         "[PageSetup]\nheader=h",
         "[PageSetup]\nheader=h\nfooter=f\n"},
        {"empty group",
         "[PageSetup]\n\n[Detector]\nBackend=s\n",
         "[PageSetup]\nfooter=f\n\n[Detector]\nBackend=s\n"},
        {"CR LF, group followed by a blank line",
         "[PageSetup]\r\nheader=h\r\n\r\n[Detector]\r\nBackend=s\r\n",
         "[PageSetup]\r\nheader=h\r\nfooter=f\r\n\r\n[Detector]\r\nBackend=s\r\n"},
        {"CR LF, last group, trailing blank line",
         "[Detector]\r\nBackend=s\r\n[PageSetup]\r\nheader=h\r\n\r\n",
         "[Detector]\r\nBackend=s\r\n[PageSetup]\r\nheader=h\r\nfooter=f\r\n\r\n"},
        {"CR LF, no such group",
         "[Detector]\r\nBackend=s\r\n",
         "[Detector]\r\nBackend=s\r\n\r\n[PageSetup]\r\nfooter=f\r\n"},
    };
    // One file serves all the cases, and each case overwrites it before its write.
    SettingsFile settings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(settings.path(), c.before);
        ASSERT_TRUE(base::WriteSetting("PageSetup/footer", "f"));
        EXPECT_EQ(ReadAll(settings.path()), c.after);
        EXPECT_EQ(base::ReadSetting("PageSetup/footer"), "f");
    }
}

// A settings file that is a link (to a file kept elsewhere) is written where
// the link points, in one step and with its mode; the link stays a link. A
// new settings file is its owner's alone: it may come to hold the password.
TEST(Settings, WritingThroughALinkWritesTheRealFile)
{
    SettingsFile settings;
    // Under umask 022 a new file could be readable by group and others, so the owner-only mode
    // checked at the end must come from the code.
    const ::mode_t previous = ::umask(022);
    std::filesystem::create_directory(settings.folder() / "kept");
    const std::filesystem::path real = settings.folder() / "kept" / "quillane.ini";
    // First an absolute link target, then one relative to the link's own folder.
    for (const std::filesystem::path& link : {real, std::filesystem::path("kept/quillane.ini")}) {
        SCOPED_TRACE(link);
        WriteAll(real, "[Database]\nPassword=p\n");
        // Mode 0640, which the write must carry over to the file that replaces this one.
        std::filesystem::permissions(real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read);
        // Removes the link from the previous round so create_symlink can make a new one.
        std::filesystem::remove(settings.path());
        std::filesystem::create_symlink(link, settings.path());
        ASSERT_TRUE(base::WriteSetting("PageSetup/paper", "B5"));
        EXPECT_EQ(std::filesystem::read_symlink(settings.path()), link);
        // No PageSetup group existed, so a blank line, the group and the key are appended.
        EXPECT_EQ(ReadAll(real), "[Database]\nPassword=p\n\n[PageSetup]\npaper=B5\n");
        EXPECT_EQ(std::filesystem::status(real).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read);
        // Only the real file is in kept, so no pending file is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(settings.folder() / "kept"),
                                std::filesystem::directory_iterator()),
                  1);
    }
    // With no file at all, the write creates one, and it must be 0600 despite the umask.
    std::filesystem::remove(settings.path());
    ASSERT_TRUE(base::WriteSetting("PageSetup/paper", "A4"));
    EXPECT_EQ(std::filesystem::status(settings.path()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ::umask(previous);
}
