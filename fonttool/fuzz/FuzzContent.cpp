// Fuzz target: the content-stream re-encoder, fed content streams directly
// rather than through compressed files. The first byte picks how a second
// page and the page tree share resources and content with the first page;
// the rest is the first page's content stream. The re-encoding must keep
// the stream readable, leave an unchanged stream byte for byte alone, and
// give the page the same text as a direct re-encoding.
#include "fonttool/pdf/ContentReencode.h"
#include "fonttool/pdf/Diagnostics.h"
#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/Pdf.h"
#include "fonttool/pdf/StreamCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using corvelle::CodeMap;
using corvelle::PDF;

namespace {

enum Layout : unsigned {
    kShareContents = 1,   // the second page shows the first page's stream
    kShareResources = 2,  // ... and names its resource dictionary
    kOtherFonts = 4,      // the second page's own resources name no replaced font
    kFormResources = 8,   // a form names the first page's resources
    kFormContents = 16,   // a form draws the first page's stream
    kMorePages = 32,      // two more pages, so that streams are rewritten side by side
    kInherited = 64,      // the "/Pages" node names the first page's resources
    kFormWithout = 128,   // those resources name the first page's stream as a form without resources
};

// Codes 0x20 to 0x7E give their ASCII characters, the others are missing.
CodeMap AsciiMap()
{
    CodeMap map;
    for (unsigned c = 0x20; c <= 0x7E; ++c)
        map.Set(static_cast<unsigned char>(c), std::string{'\0', static_cast<char>(c)});
    return map;
}

// Every code present, as in the main program's reports (whose codes count
// from 0), some with texts of zero, one or four bytes.
CodeMap FullMap()
{
    CodeMap map;
    for (unsigned c = 0; c < 256; ++c)
        map.Set(static_cast<unsigned char>(c), std::string{'\x4E', static_cast<char>(c)});
    map.Set(0x00, "");
    map.Set(0x01, "A");
    map.Set(0xFF, "\xD8\x3D\xDE\x00");
    return map;
}

const CodeMap& Ascii()
{
    static const CodeMap map = AsciiMap();
    return map;
}

const CodeMap& Full()
{
    static const CodeMap map = FullMap();
    return map;
}

void Define(PDF& pdf, int number, const std::string& body)
{
    const std::string text = std::to_string(number) + " 0 obj " + body + " endobj";
    corvelle::Input in(text);
    if (!pdf.GetObject(number)->Parse(PDF::Type::objectreading, in))
        std::abort();
}

// The data as a zlib stream of stored blocks: compressing it would take
// most of the time of a run.
std::string Stored(const std::string& data)
{
    std::string out = "\x78\x01";
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(data.size() - at, 0xFFFF);
        const bool last = at + length == data.size();
        out += static_cast<char>(last ? 1 : 0);
        for (const std::size_t half : {length, ~length})
            out += {static_cast<char>(half & 0xFF), static_cast<char>((half >> 8) & 0xFF)};
        out.append(data, at, length);
        at += length;
    } while (at < data.size());
    const uLong sum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()),
                              static_cast<uInt>(data.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((sum >> shift) & 0xFF);
    return out;
}

void DefineStream(PDF& pdf, int number, const std::string& data)
{
    Define(pdf, number, "<</Filter/FlateDecode/Length 0>>");
    PDF::Item& body = pdf.GetObject(number)->items.front();
    body.type = PDF::Type::stream;
    body.text = Stored(data);
    body.Get("/Length").text = std::to_string(body.text.size());
}

// Re-encodes directly; false when the stream cannot be re-encoded.
bool Reencode(const std::string& content, const corvelle::FontNameTable& fonts, std::string& out, bool& changed)
{
    try {
        out = corvelle::ReencodeContent(content, fonts, changed);
        return true;
    } catch (const PDF::LogicError&) {
        return false;
    }
}

// Rewrites the pages of the layout; the first page's new stream, or false.
bool RewritePages(unsigned layout, const std::string& content, std::string& out)
{
    PDF pdf;
    Define(pdf, 5, "<</Type/Font/Subtype/Type1/BaseFont/MS-Gothic>>");
    Define(pdf, 6, "<</Type/Font/Subtype/Type1/BaseFont/MS-Gothic>>");
    Define(pdf, 7, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>");
    Define(pdf, 8, "<</Type/Font/Subtype/Type1/BaseFont/MS-Gothic>>");
    Define(pdf, 10, std::string("<</Font<</F1 5 0 R/F2 6 0 R/F3 7 0 R/F4 null/F9 8 0 R>>") +
                        (layout & kFormWithout ? "/XObject<</Fm 20 0 R>>" : "") + ">>");
    Define(pdf, 11, layout & kOtherFonts ? "<</Font<</F3 7 0 R>>>>" : "<</Font<</F1 5 0 R/F#32 6 0 R/F9 8 0 R>>>>");
    Define(pdf, 9, "<</Type/Font/Subtype/Type0/BaseFont/MS-Gothic>>");
    DefineStream(pdf, 20, content);
    DefineStream(pdf, 21, "BT /F1 9 Tf 56 810 Td (Page 2) Tj ET\n");

    std::string kids = "3 0 R 4 0 R";
    Define(pdf, 3, "<</Type/Page/Parent 2 0 R/Resources 10 0 R/Contents 20 0 R>>");
    Define(pdf, 4, std::string("<</Type/Page/Parent 2 0 R/Resources ") + (layout & kShareResources ? "10" : "11") +
                       " 0 R/Contents " + (layout & kShareContents ? "20" : "21") + " 0 R>>");
    if (layout & kMorePages) {
        for (int page = 40; page < 42; ++page) {
            DefineStream(pdf, page + 10, "BT /F2 10.5 Tf 56 750 Td <2122> Tj ET\n");
            Define(pdf, page, "<</Type/Page/Parent 2 0 R/Resources 10 0 R/Contents " + std::to_string(page + 10) +
                                  " 0 R>>");
            kids += " " + std::to_string(page) + " 0 R";
        }
    }
    Define(pdf, 2, "<</Type/Pages/Kids[" + kids + "]" + (layout & kInherited ? "/Resources 10 0 R" : "") + ">>");
    if (layout & kFormResources)
        Define(pdf, 30, "<</Type/XObject/Subtype/Form/Resources 10 0 R>>");
    if (layout & kFormContents)
        Define(pdf, 31, "<</Type/XObject/Subtype/Form/Contents 20 0 R>>");

    corvelle::PageTree tree;
    tree.nodes.push_back(pdf.GetObject(2));
    for (const PDF::Item& kid : pdf.GetObject(2)->AsObject().Get("/Kids").AsArray())
        tree.pages.push_back(kid.AsRefer());
    corvelle::FontMaps fonts;
    fonts.emplace(pdf.GetObject(5), Full());
    fonts.emplace(pdf.GetObject(6), Full());
    fonts.emplace(pdf.GetObject(8), Ascii());

    try {
        corvelle::PageRewriter rewriter(fonts, pdf.GetObject(9));
        for (const auto& page : tree.pages)
            rewriter.ProcessPage(page->AsObject());
        rewriter.Finish();
        rewriter.CheckSharing(tree);
        out = tree.pages.front()->AsObject().Get("/Contents").Resolve().DecodeStream();
        return true;
    } catch (const PDF::LogicError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvelle::SetDiagnosticStream(nullptr);
    corvelle::SetMaxInflatedBytes(std::size_t{16} << 20);
    if (size == 0)
        return 0;
    const unsigned layout = data[0];
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);

    // As the page's resources name them; /F3 is not replaced.
    const corvelle::FontNameTable fonts{{"/F1", &Full()}, {"/F2", &Full()}, {"/F9", &Ascii()}};
    std::string direct;
    bool changed = false;
    const bool reencoded = Reencode(content, fonts, direct, changed);
    if (reencoded) {
        if (!changed && direct != content)
            std::abort();
        // The rewritten stream reads as before: the same strings are shown in
        // the same fonts.
        const corvelle::FontNameTable full{{"/F1", &Full()}, {"/F2", &Full()}, {"/F9", &Full()}};
        std::string again;
        bool changedAgain = false;
        if (direct.size() < corvelle::MaxInflatedBytes() / 8 &&
            (!Reencode(direct, full, again, changedAgain) || changedAgain != changed))
            std::abort();
    }

    if (content.empty())
        return 0; // a stream cannot hold no data
    std::string page;
    if (RewritePages(layout, content, page) && (!reencoded || page != direct))
        std::abort();
    return 0;
}
