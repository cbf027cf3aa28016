// The rewritten reports checked with other PDF tools: the file passes a
// structural check, its text extracts as before, and its font is the CID
// font.
#include "fonttool/pdf/ProcessPdf.h"
#include "tests/fonttool/PdfFixtures.h"
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace fonttool_test {
namespace {

// Asks the shell's command -v whether the tool is on the search path; the output is thrown away
// and only the exit status counts, zero meaning found.
bool HasTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Standard output of a command on a file of our own temporary folder.
std::string Output(const std::string& command, int* status = nullptr)
{
    // Appending 2>&1 puts the tool's error messages into the returned text, so they show in
    // failure messages. The status, when asked for, is pclose's raw wait status, so callers only
    // compare it with zero.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("popen");
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        text.append(chunk, n);
    const int result = ::pclose(pipe);
    if (status)
        *status = result;
    return text;
}

// Single quotes keep a temporary path that holds spaces as one shell word.
std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

TEST(FonttoolExternalTools, RewrittenReportsStayReadable)
{
    if (!HasTool("qpdf") || !HasTool("pdftotext") || !HasTool("pdffonts"))
        GTEST_SKIP() << "qpdf or poppler's tools are not installed";
    TempDir dir;
    // Four reports of three pages each: classic or object-stream cross references, each with
    // resources per page or shared.
    for (const bool objectStreams : {false, true}) {
        for (const bool shared : {false, true}) {
            fixtures::ReportOptions options;
            options.pages = 3;
            options.objectStreams = objectStreams;
            options.sharedResources = shared;
            std::string bytes = fixtures::ReportPdf(options);
            const auto before = dir.Path() / "before.pdf";
            const auto after = dir.Path() / "after.pdf";
            // The untouched report goes to disk first, because ProcessPdf rewrites the same buffer
            // in place; 0 is the result of a run that converted.
            WriteFile(before, bytes);
            {
                Diagnostics quiet;
                ASSERT_EQ(corvelle::ProcessPdf(bytes), 0);
            }
            WriteFile(after, bytes);
            const std::string what = std::string(objectStreams ? "object streams" : "classic") +
                                     (shared ? ", shared resources" : "");

            int status = -1;
            const std::string check = Output("qpdf --check " + Quoted(after), &status);
            EXPECT_EQ(status, 0) << what << "\n" << check;
            EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << what;

            const std::string text = Output("pdftotext " + Quoted(before) + " -");
            EXPECT_NE(text.find("健康診断結果報告書"), std::string::npos) << what;
            // The rewritten file must extract to exactly the text of the original, not merely
            // contain the title.
            EXPECT_EQ(Output("pdftotext " + Quoted(after) + " -"), text) << what;

            const std::string fonts = Output("pdffonts " + Quoted(after));
            // The search text follows pdffonts' fixed columns: the name, the CID Type 0 type and
            // the UniJIS-UTF16-H encoding, so the spacing matters.
            EXPECT_NE(fonts.find("MS-Gothic-UniJIS-UTF16-H             CID Type 0        UniJIS-UTF16-H"),
                      std::string::npos)
                << what << "\n" << fonts;
            // After the rewrite, no font of type Type 1 with standard encoding may be listed.
            EXPECT_EQ(fonts.find("Type 1            Standard"), std::string::npos) << what << "\n" << fonts;
        }
    }
}

} // namespace
} // namespace fonttool_test
