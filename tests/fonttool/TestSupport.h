#pragma once
#include "fonttool/pdf/Diagnostics.h"
#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/Pdf.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fonttool_test {

using corvelle::PDF;

// Collects the library's diagnostic lines while it lives.
class Diagnostics {
public:
    Diagnostics() { corvelle::SetDiagnosticStream(&lines_); }
    ~Diagnostics() { corvelle::SetDiagnosticStream(&std::cerr); }
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;
    std::string Text() const { return lines_.str(); }

private:
    std::ostringstream lines_;
};

// A text parsed into a fresh item without owner.
inline PDF::Item Parsed(std::string_view text, PDF::Type mode, bool* ok = nullptr)
{
    corvelle::Input in(text);
    PDF::Item item;
    const bool result = item.Parse(mode, in);
    if (ok)
        *ok = result;
    return item;
}

// How the writer puts an item, or the children of a parsed text.
inline std::string Written(const PDF::Item& item)
{
    std::string out;
    if (item.type == PDF::Type::fullload || item.type == PDF::Type::null) {
        int state = 0;
        for (const PDF::Item& child : item.items)
            state = child.Write(out, state);
    } else {
        item.Write(out, 0);
    }
    return out;
}

inline bool LoadPdf(PDF& pdf, const std::string& bytes)
{
    corvelle::Input in(bytes);
    return pdf.Load(in);
}

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvelle-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string Inflate(std::string_view data);
// The decoded content stream of the first page of a saved document.
std::string FirstPageContent(const std::string& pdfBytes);

} // namespace fonttool_test
