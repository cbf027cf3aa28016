#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small PDF files for the font tool's tests, its fuzz corpus and its
// benchmark, built object by object so that each flaw is one edit away from
// a sound file.
namespace fixtures {

std::string Deflate(std::string_view data);
// Rows of `columns` bytes, each led by the PNG "Up" filter byte 2.
std::string PredictUp(std::string_view data, int columns);
// UTF-16BE bytes of a UTF-8 text.
std::string Utf16Be(std::string_view utf8);

class PdfBuilder {
public:
    std::string header = "%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n";
    std::string eol = "\r\n";
    // Trailer entries besides "/Size" and "/Root 1 0 R".
    std::string trailer;
    // Flaw: the object stream's pair list gives its first object a number
    // one too high.
    bool misnumberObjectStream = false;

    // An object with the given body text (in place of any object of that
    // number).
    void Object(int number, std::string body);
    // A stream object: `entries` are its dictionary entries without
    // "/Length", which is added.
    void Stream(int number, std::string entries, std::string data);

    // The file with a classic cross-reference table.
    std::string Classic() const;
    // The file with every object that is not a stream in one object stream
    // and a cross-reference stream (PNG Up predictor).
    std::string Compressed() const;

private:
    struct Entry {
        int number;
        std::string body;
        bool stream;
    };
    void Put(Entry entry);
    int MaxNumber() const;
    std::string ObjectText(const Entry& entry) const;
    std::vector<Entry> objects_;
};

// A ToUnicode map with one range from `first`, one UTF-8 text per code.
std::string ToUnicodeCMap(unsigned first, const std::vector<std::string>& texts);

struct ReportOptions {
    int pages = 1;
    bool objectStreams = false;
    std::uint32_t seed = 1;
    int linesPerPage = 24;
    // Every page names one resource dictionary object.
    bool sharedResources = false;
};

// A report as the main program writes it: text in two Type1 fonts
// "/MS-Gothic" (ASCII and Japanese, each with a Flate ToUnicode map), a
// header line in Helvetica, table rules and a small image.
std::string ReportPdf(const ReportOptions& options);
// The content stream of each page of that report.
std::vector<std::string> ReportContents(const ReportOptions& options);

// The file with the offset after its last "startxref" moved by `by` bytes.
std::string MoveStartxref(std::string file, int by);

// The one-page document most tests start from: object 4 is a Type1
// "/MS-Gothic" font /F1 whose map gives codes 0x20 to 0x7E their ASCII
// characters, object 6 the page's content (Flate) and object 5 its
// resources. `content` is the page's content stream.
PdfBuilder OnePage(std::string_view content);

} // namespace fixtures
