#pragma once
#include <cstdint>
#include <map>
#include <set>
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

// Updates whose cross-reference rows or object-stream entries lead a reader
// over one long region again and again (PdfBuilder::Reread).
enum class RereadShape {
    rowsAtUnendedString,   // every row at one object whose string never ends
    rowsAtUnendedArray,    // every row at one object whose array never ends
    rowsIntoString,        // rows at successive offsets into one unended string (at strings it opens)
    rowsIntoArray,         // ... into one unended array
    rowsIntoDictionary,    // ... into one unended dictionary
    rowsIntoUnendedStream, // ... into the data of a stream without "endstream" (a classic table)
    rowsAtNestedStreams,   // rows at stream headers inside one another's data, all ended by one "endstream"
    entriesAtOneArray,     // an object stream whose entries all lie at one long array
    entriesIntoWord,       // an object stream whose entries lie at successive offsets into one long word
    inflatingEntry,        // an object stream of one entry that inflates a hundred to one into one array
};
inline constexpr RereadShape kRereadShapes[] = {
    RereadShape::rowsAtUnendedString, RereadShape::rowsAtUnendedArray,    RereadShape::rowsIntoString,
    RereadShape::rowsIntoArray,       RereadShape::rowsIntoDictionary,    RereadShape::rowsIntoUnendedStream,
    RereadShape::rowsAtNestedStreams, RereadShape::entriesAtOneArray,     RereadShape::entriesIntoWord,
    RereadShape::inflatingEntry,
};
const char* RereadName(RereadShape shape);

class PdfBuilder {
public:
    std::string header = "%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n";
    std::string eol = "\r\n";
    // Trailer entries besides "/Size" and "/Root 1 0 R".
    std::string trailer;
    // Flaw: the object stream's pair list gives its first object a number
    // one too high.
    bool misnumberObjectStream = false;
    // Flaw: the cross-reference row of each first number holds what the row
    // of the second number should (a pair each way swaps two rows).
    std::vector<std::pair<int, int>> rowsFrom;
    // Flaw: the classic table holds only this many rows, while "/Size"
    // still counts every object (-1: all of them).
    int tableRows = -1;
    // The cross-reference data lists only the numbers in use, one subsection
    // per run of them (a stream's "/Index", a table's subsections), instead
    // of every number from 0.
    bool subsections = false;
    // Objects whose header and row give a generation other than 0.
    std::map<int, int> generations;
    // Compressed(): the cross-reference stream lists this many free numbers
    // after the objects ("/Size" counts them).
    int freeAfter = 0;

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
    // A hybrid file: a classic table that marks the objects `inStream` free
    // and a cross-reference stream ("/XRefStm") that finds them in an object
    // stream.
    std::string Hybrid(const std::set<int>& inStream) const;
    // `file` with these objects appended as an incremental update: a section
    // that lists only them (a cross-reference stream when `asStream`) and
    // "/Prev" at the file's last section.
    std::string Update(const std::string& file, bool asStream) const;
    // `file` (whose last section is a classic table) with `sections` empty
    // classic sections appended, chained by "/Prev", that all name in
    // "/XRefStm" one cross-reference stream of `rows` free numbers above
    // those of the file (one byte a row); the trailer entries are these.
    std::string SectionsNamingOneStream(const std::string& file, int sections, int rows) const;
    // `file` (whose last section is a classic table) with an update of the
    // shape, about `bytes` long in all: a long region (padded with a comment
    // where the region is compressed) and a section listing `rows` objects
    // in it (-1: one for every four bytes of the region, or every sixteen of
    // an object stream's data) numbered above those of the file, none of
    // which the document refers to.
    std::string Reread(const std::string& file, RereadShape shape, std::size_t bytes, int rows = -1) const;

private:
    struct Entry {
        int number;
        std::string body;
        bool stream;
    };
    // A cross-reference row: type 0 (free), 1 (offset, generation) or 2
    // (object stream, index).
    struct Row {
        unsigned type = 0;
        std::uint64_t field1 = 0;
        unsigned field2 = 0xFFFF;
    };
    using Rows = std::map<int, Row>;
    void Put(Entry entry);
    int MaxNumber() const;
    int GenerationOf(int number) const;
    std::string ObjectText(const Entry& entry) const;
    void ApplyFlaws(Rows& rows) const;
    // The header and the objects: those `inStream` (streams excepted) in an
    // object stream numbered `objStm`, the others each at its offset; fills
    // their rows.
    std::string Layout(const std::set<int>& inStream, int objStm, Rows& rows) const;
    std::string Tail(std::size_t xref) const;
    // The object stream of the objects `numbers` (streams left out), as
    // object `number`; fills their rows.
    std::string ObjectStream(int number, const std::set<int>& numbers, Rows& rows) const;
    // A cross-reference stream object numbered `number` at `offset` over
    // `rows`, which covers 0 to `size` - 1 unless subsections are asked for.
    std::string XrefStream(int number, std::size_t offset, Rows rows, int size, const std::string& entries) const;
    std::string ClassicSection(const Rows& rows, int size, const std::string& entries) const;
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

// A catalog without pages and a cross-reference stream of `rows` free rows
// of one byte each ("/W [1 0 0]", no "/Size"): a few hundred bytes that list
// hundreds of thousands of rows.
std::string OneByteRows(int rows);

// The file with the offset after its last "startxref" moved by `by` bytes.
std::string MoveStartxref(std::string file, int by);

// Two pages that each show one word, "Alpha" and "Bravo", in an ASCII
// "/MS-Gothic" font (object 5, its map 6): object 3 is page 1 (contents 7,
// the image 4 and the text annotation 13), page 2 is object 15 (contents 8,
// the highest number), 9 their resources, 11 the outline root with the item
// 12 that opens page 1, 14 the document information. Number 10 is not used.
PdfBuilder AlphaBravo();
// `base` with page 2 showing "Bravo Charlie" and a title in the document
// information: with AlphaBravo() the changed document, with an empty
// builder the objects of an update that makes the change.
PdfBuilder ChangeBravo(PdfBuilder base);

// The one-page document most tests start from: object 4 is a Type1
// "/MS-Gothic" font /F1 whose map gives codes 0x20 to 0x7E their ASCII
// characters, object 6 the page's content (Flate) and object 5 its
// resources. `content` is the page's content stream.
PdfBuilder OnePage(std::string_view content);

// One-page documents (OnePage) grown so that the font replacement would go
// over one part of them again and again, or over far more than they hold.
enum class RewriteShape {
    pagesSharingFonts,       // pages that share one resource dictionary of many font entries
    pagesSharingAnnotations, // pages that share one long array of annotations
    contentOfManyFontTables, // pages with resources of their own that share one long content stream
    fontsSharingAMap,        // many fonts that share one long ToUnicode map
    inflatingMap,            // a ToUnicode map that inflates a hundred to one
    inflatingContents,       // pages whose content streams inflate a thousand to one
};
inline constexpr RewriteShape kRewriteShapes[] = {
    RewriteShape::pagesSharingFonts, RewriteShape::pagesSharingAnnotations, RewriteShape::contentOfManyFontTables,
    RewriteShape::fontsSharingAMap,  RewriteShape::inflatingMap,            RewriteShape::inflatingContents,
};
const char* RewriteName(RewriteShape shape);
// The document of that shape, about `bytes` long; a stream inflates to no
// more than one stream may (MaxInflatedBytes).
std::string RewriteFile(RewriteShape shape, std::size_t bytes);

} // namespace fixtures
