#pragma once
#include "platform/base/Messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh copy of the data-folder template ($QUILLANE_DATA_TEMPLATE, else the
// build's own when the test target names it), made the
// current folder for the test's lifetime, with a settings file of its own and the
// simulated detector. Messages recorded before and during the test are dropped.
class DataFolder {
public:
    DataFolder()
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "quillane-ui-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            path_ = made;
        const char* source = std::getenv("QUILLANE_DATA_TEMPLATE");
#ifdef QUILLANE_BUILD_DATA_TEMPLATE
        if (!source || !*source)
            source = QUILLANE_BUILD_DATA_TEMPLATE;
#endif
        if (source && fs::exists(source))
            fs::copy(source, path_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        else
            ADD_FAILURE() << "no data-folder template: QUILLANE_DATA_TEMPLATE is " << (source ? source : "not set");
        previous_ = fs::current_path();
        fs::current_path(path_);
        ::setenv("QUILLANE_SETTINGS", (path_ / "quillane.ini").c_str(), 1);
        ::setenv("QUILLANE_DETECTOR", "simulated", 1);
        base::TakeRecordedMessages();
        base::SetRecordedAnswer(0);
    }
    ~DataFolder()
    {
        base::TakeRecordedMessages();
        base::SetRecordedAnswer(0);
        ::unsetenv("QUILLANE_SETTINGS");
        ::unsetenv("QUILLANE_DETECTOR");
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
