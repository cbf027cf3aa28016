#include "platform/base/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

TEST(Settings, WritesAndReadsBackUtf8InTheFileNamedByTheEnvironment)
{
    const auto dir = std::filesystem::temp_directory_path() / ("quillane-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = (dir / "q.ini").string();
    ::setenv("QUILLANE_SETTINGS", file.c_str(), 1);
    EXPECT_EQ(base::SettingsPath(), file);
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
    ASSERT_TRUE(base::WriteSetting("PageSetup/header", "&b見出し, 1;2"));
    ASSERT_TRUE(base::WriteSetting("PageSetup/footer", "&p / &P"));
    ASSERT_TRUE(base::WriteSetting("Shell/WebPage", "https://example.jp/a=b"));

    EXPECT_EQ(base::ReadVerbatimSetting("Database/Password"), "Zz9!k,ey;x \"q\" #h");
    EXPECT_EQ(base::ReadSetting("PageSetup/header"), "&b見出し, 1;2");
    EXPECT_EQ(base::ReadSetting("PageSetup/footer"), "&p / &P");
    EXPECT_EQ(base::ReadSetting("Shell/WebPage"), "https://example.jp/a=b");
    EXPECT_EQ(base::ReadSetting("Detector/Backend"), "simulated");
    std::ifstream in(file, std::ios::binary);
    const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const char* line : {"; settings of the front desk\r\n", "[Database]\r\nPassword=Zz9!k,ey;x \"q\" #h\r\n",
                             "[Detector]\r\nBackend=simulated\r\n"})
        EXPECT_NE(now.find(line), std::string::npos) << line << " in\n" << now;
    ::unsetenv("QUILLANE_SETTINGS");
    std::filesystem::remove_all(dir);
}
