#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder under the system's temporary folder, made the current folder
// for the test's lifetime (the report engine works relative to the current
// folder, as the program does in its data folder). Removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "quillane-reports-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            path_ = made;
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        if (!keep_)
            std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    void Keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    bool keep_ = false;
};

// Reads a whole file as bytes; empty when missing.
std::string ReadBytes(const std::filesystem::path& path);

// A page written by WriteHtmlFile, decoded back to UTF-8; empty when missing.
std::string ReadPage(const std::filesystem::path& path);

// Number of non-overlapping occurrences of `needle` in `text`.
int CountOf(const std::string& text, const std::string& needle);
