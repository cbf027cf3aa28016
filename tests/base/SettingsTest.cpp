#include "platform/base/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
