#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

// zlib's deflate at level 9 over a whole buffer.
std::string Deflate(std::string_view data);

// Numbers in content streams and object bodies: C-locale digits, at most three
// decimals, no trailing zeros ("12", "0.5", "-3.25").
std::string Num(double value);

// A literal string token for document information texts: printable ASCII
// as it stands (with "\", "(" and ")" escaped); any other text as UTF-16BE
// with a byte-order mark, its bytes escaped in octal.
std::string TextStringToken(std::string_view utf8);

// The objects of one PDF file in the making. Numbers are handed out first
// and bodies written later, in any order; Finish writes the cross-reference
// table and the trailer.
class PdfFile {
public:
    PdfFile();

    int Reserve();
    // "N 0 obj <body> endobj" for a reserved number; each number once.
    void WriteObject(int number, std::string_view body);
    // A stream object: `dictionary` holds the entries without /Length and
    // /Filter; the data is compressed with Flate.
    void WriteStream(int number, std::string_view dictionary, std::string_view data);

    // The complete file. Every reserved object must have been written.
    std::string Finish(int root, int info);

private:
    std::string out_;
    std::vector<std::size_t> offsets_; // index = object number; 0 = not written yet
};

} // namespace pdf
