/*
 * Builds PDF files as byte strings for font tool tests. A PdfBuilder collects numbered object
 * bodies, then lays them out in one of three ways: with a classic xref table, with an object
 * stream plus an xref stream, or as a hybrid of both, and it can append incremental updates.
 * Layout records each object's offset in a Rows map. ApplyFlaws then rewrites those rows, and the
 * section writers turn them into table text or stream bytes, so offsets must exist before any
 * section is written. Builder fields such as rowsFrom, tableRows, subsections,
 * misnumberObjectStream, freeAfter and generations bend the output into malformed shapes. Free
 * functions add hostile update sections sized to a byte target, and build sample documents and
 * rewrite workloads.
 */
#include "tests/fonttool/PdfFixtures.h"

#include "fonttool/pdf/StreamCodec.h"
#include "platform/base/Lcg.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf.h"

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

namespace fixtures {

namespace {

std::string Int(long long v)
{
    return base::FormatInt(v);
}

// Writes the low 16 bits of v as four uppercase hex digits, filling from the right, so 0x2A gives
// "002A" and any higher bits are dropped.
std::string Hex4(unsigned v)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = kHex[v & 15u];
        v >>= 4;
    }
    return s;
}

std::string Hex2(unsigned v)
{
    // Keeps the last two digits of Hex4, so only the low byte shows: 0x1FF gives "FF".
    return Hex4(v).substr(2);
}

// Wraps bytes in a PDF literal string and backslash-escapes parentheses and backslash, so an
// encoded byte equal to "(" or ")" can neither end nor nest the string. Every other byte,
// including high bytes and newlines, passes through unchanged.
std::string Literal(std::string_view bytes)
{
    std::string s = "(";
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            s += '\\';
        s += c;
    }
    return s + ")";
}

std::string HexBytes(std::string_view bytes)
{
    std::string s;
    // The cast to unsigned char keeps bytes above 0x7F from sign-extending into Hex2.
    for (const char c : bytes)
        s += Hex2(static_cast<unsigned char>(c));
    return s;
}

} // namespace

std::string Deflate(std::string_view data)
{
    // compressBound gives the largest possible output, so one compress2 call at level 9 always has
    // room. The buffer is then trimmed to the written size. Any zlib error throws rather than
    // returning partial data.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), 9) != Z_OK)
        throw std::runtime_error("compress2");
    out.resize(size);
    return out;
}

// Applies the PNG Up predictor that /Predictor 12 undoes. Each row of `columns` bytes gets filter
// byte 2, and each byte becomes its difference from the byte above, mod 256. A short last row is
// padded with zeros. Example with columns 2 and data 05 07 06 09: the rows become 02 05 07 and 02
// 01 02.
std::string PredictUp(std::string_view data, int columns)
{
    const auto width = static_cast<std::size_t>(columns);
    std::string out;
    for (std::size_t row = 0; row * width < data.size(); ++row) {
        out += '\x02';
        for (std::size_t col = 0; col < width; ++col) {
            const std::size_t at = row * width + col;
            const auto cur = at < data.size() ? static_cast<unsigned char>(data[at]) : 0u;
            // Only the last row can be short, and row*width is below the data size, so at - width
            // always indexes a full earlier row.
            const auto up = row > 0 ? static_cast<unsigned char>(data[at - width]) : 0u;
            out += static_cast<char>((cur - up) & 0xFFu);
        }
    }
    return out;
}

std::string Utf16Be(std::string_view utf8)
{
    std::string out;
    // Each UTF-16 unit is written high byte first, as ToUnicode hex strings expect.
    for (const char16_t unit : base::Utf8ToUtf16(utf8)) {
        out += static_cast<char>(unit >> 8);
        out += static_cast<char>(unit & 0xFF);
    }
    return out;
}

void PdfBuilder::Object(int number, std::string body)
{
    Put({number, std::move(body), false});
}

// An entry whose number already exists is replaced in place and keeps its position, so file order
// follows first insertion and numbers never repeat.
void PdfBuilder::Put(Entry entry)
{
    for (Entry& e : objects_) {
        if (e.number == entry.number) {
            e = std::move(entry);
            return;
        }
    }
    objects_.push_back(std::move(entry));
}

void PdfBuilder::Stream(int number, std::string entries, std::string data)
{
    // /Length is the size of data as given, which callers have usually deflated already. `entries`
    // holds the other dictionary keys without delimiters. The stream flag keeps the object out of
    // object streams.
    std::string body = "<<" + entries + "/Length " + Int(static_cast<long long>(data.size())) + ">>" + eol +
                       "stream" + eol + data + eol + "endstream";
    Put({number, std::move(body), true});
}

int PdfBuilder::MaxNumber() const
{
    // Returns 0 for an empty builder. Compressed and Hybrid place the object stream and xref
    // stream at the next two numbers.
    int max = 0;
    for (const Entry& e : objects_)
        max = std::max(max, e.number);
    return max;
}

int PdfBuilder::GenerationOf(int number) const
{
    const auto found = generations.find(number);
    // Numbers absent from generations use generation 0, both in "obj" lines and in xref rows.
    return found == generations.end() ? 0 : found->second;
}

std::string PdfBuilder::ObjectText(const Entry& entry) const
{
    return Int(entry.number) + " " + Int(GenerationOf(entry.number)) + " obj" + eol + entry.body + eol + "endobj" +
           eol;
}

void PdfBuilder::ApplyFlaws(Rows& rows) const
{
    // Each (to, from) pair copies from a snapshot, so chained pairs do not cascade: with pairs 5←3
    // and 3←4, object 5 gets 3's original row, not 4's. at throws if `from` has no row.
    const Rows sound = rows;
    for (const auto& [to, from] : rowsFrom)
        rows[to] = sound.at(from);
}

namespace {

// Runs of consecutive numbers among the keys of a map: (first, count).
template <typename Map>
std::vector<std::pair<int, int>> Runs(const Map& rows)
{
    std::vector<std::pair<int, int>> runs;
    for (const auto& entry : rows) {
        // Map keys arrive sorted, so a key one past the end of the last run extends it. For
        // example, keys 0,1,2,5,6 give (0,3) and (5,2).
        if (!runs.empty() && runs.back().first + runs.back().second == entry.first)
            ++runs.back().second;
        else
            runs.emplace_back(entry.first, 1);
    }
    return runs;
}

} // namespace

// Without subsections, one run from 0 covers `size` rows, or tableRows when that is zero or more,
// so a table can list fewer or more rows than /Size says. Type-1 rows become in-use entries with a
// 10-digit offset and a 5-digit generation. Every other number, including gaps and type-2 rows,
// becomes a free entry.
std::string PdfBuilder::ClassicSection(const Rows& rows, int size, const std::string& entries) const
{
    // Classic entries must be exactly 20 bytes, so any eol other than "\r\n" is replaced by a
    // space and "\n" to keep the two-byte ending.
    const std::string end = eol == "\r\n" ? "\r\n" : " \n";
    std::vector<std::pair<int, int>> runs{{0, tableRows >= 0 ? tableRows : size}};
    if (subsections)
        runs = Runs(rows);
    std::string out = "xref" + eol;
    for (const auto& [first, count] : runs) {
        out += Int(first) + " " + Int(count) + eol;
        for (int number = first; number < first + count; ++number) {
            const auto row = rows.find(number);
            if (row != rows.end() && row->second.type == 1)
                out += base::FormatPadded(static_cast<long long>(row->second.field1), 10) + " " +
                       base::FormatPadded(row->second.field2, 5) + " n" + end;
            else
                out += "0000000000 65535 f" + end;
        }
    }
    // The trailer always names object 1 as /Root, and `entries` appends further keys verbatim.
    return out + "trailer" + eol + "<</Size " + Int(size) + "/Root 1 0 R" + entries + ">>" + eol;
}

// Packs the non-stream objects in `numbers`, in objects_ order, into one deflated /ObjStm. Its
// header holds "number offset" pairs with offsets relative to the first body, and /First is that
// header's length. Each packed object's row becomes type 2, naming this stream and the object's
// index. When misnumberObjectStream is set, the first header pair names number+1 while its row
// keeps the true number.
std::string PdfBuilder::ObjectStream(int number, const std::set<int>& numbers, Rows& rows) const
{
    std::string pairs;
    std::string bodies;
    unsigned index = 0;
    for (const Entry& e : objects_) {
        if (e.stream || !numbers.count(e.number))
            continue;
        const bool misnumber = misnumberObjectStream && index == 0;
        pairs += Int(e.number + (misnumber ? 1 : 0)) + " " + Int(static_cast<long long>(bodies.size())) + " ";
        // The newline after each body keeps adjacent bodies from running together when parsed.
        bodies += e.body + "\n";
        rows[e.number] = {2, static_cast<std::uint64_t>(number), index++};
    }
    const std::string data = Deflate(pairs + bodies);
    return Int(number) + " 0 obj" + eol + "<</Type/ObjStm/N " + Int(index) + "/First " +
           Int(static_cast<long long>(pairs.size())) + "/Filter/FlateDecode/Length " +
           Int(static_cast<long long>(data.size())) + ">>" + eol + "stream" + eol + data + eol + "endstream" + eol +
           "endobj" + eol;
}

// rows is taken by value, so the xref stream's own type-1 row does not leak back to the caller.
// Without subsections /Index is left out, and readers then assume one run from 0 over /Size.
// Numbers in a run that have no row are written as a default Row.
std::string PdfBuilder::XrefStream(int number, std::size_t offset, Rows rows, int size,
                                   const std::string& entries) const
{
    rows[number] = {1, offset, 0};
    std::vector<std::pair<int, int>> runs{{0, size}};
    std::string index;
    if (subsections) {
        runs = Runs(rows);
        for (const auto& [first, count] : runs)
            index += (index.empty() ? "" : " ") + Int(first) + " " + Int(count);
        index = "/Index[" + index + "]";
    }
    // Field 1: type; 2: offset or object stream (4 bytes); 3: generation or index (2 bytes).
    std::string table;
    for (const auto& [first, count] : runs) {
        for (int n = first; n < first + count; ++n) {
            const auto found = rows.find(n);
            const Row row = found == rows.end() ? Row{} : found->second;
            // Each entry is 7 bytes, matching /W[1 4 2]: one type byte, field1 as 4 bytes
            // big-endian, and the low 16 bits of field2 big-endian.
            table += static_cast<char>(row.type);
            for (int shift = 24; shift >= 0; shift -= 8)
                table += static_cast<char>((row.field1 >> shift) & 0xFFu);
            table += static_cast<char>((row.field2 >> 8) & 0xFFu);
            table += static_cast<char>(row.field2 & 0xFFu);
        }
    }
    // The table is differenced in 7-byte rows before deflating, to match DecodeParms Columns 7 and
    // Predictor 12.
    const std::string data = Deflate(PredictUp(table, 7));
    return Int(number) + " 0 obj" + eol + "<</Type/XRef/Size " + Int(size) + index + "/W[1 4 2]" + entries +
           "/Filter/FlateDecode/DecodeParms<</Columns 7/Predictor 12>>/Length " +
           Int(static_cast<long long>(data.size())) + ">>" + eol + "stream" + eol + data + eol + "endstream" + eol +
           "endobj" + eol;
}

// Writes the header, then every object that is a stream or is not in inStream, each with a type-1
// row at its offset. Streams are never packed, even when listed. If anything is packed, the object
// stream objStm goes last, and ObjectStream adds its type-2 rows.
std::string PdfBuilder::Layout(const std::set<int>& inStream, int objStm, Rows& rows) const
{
    std::string out = header;
    for (const Entry& e : objects_) {
        if (!e.stream && inStream.count(e.number))
            continue;
        rows[e.number] = {1, out.size(), static_cast<unsigned>(GenerationOf(e.number))};
        out += ObjectText(e);
    }
    if (!inStream.empty()) {
        rows[objStm] = {1, out.size(), 0};
        out += ObjectStream(objStm, inStream, rows);
    }
    return out;
}

std::string PdfBuilder::Tail(std::size_t xref) const
{
    // startxref carries the offset of the section a reader should start from.
    return "startxref" + eol + Int(static_cast<long long>(xref)) + eol + "%%EOF" + eol;
}

// Offsets are recorded before ApplyFlaws runs, so rowsFrom makes entries point at another object's
// real offset. /Size is one above the highest object number.
std::string PdfBuilder::Classic() const
{
    Rows rows;
    std::string out = Layout({}, 0, rows);
    ApplyFlaws(rows);
    const std::size_t xref = out.size();
    out += ClassicSection(rows, MaxNumber() + 1, trailer);
    return out + Tail(xref);
}

std::string PdfBuilder::Compressed() const
{
    // The object stream and the xref stream take the two numbers just above every object.
    const int objStm = MaxNumber() + 1;
    const int xrefNumber = objStm + 1;
    std::set<int> inStream;
    for (const Entry& e : objects_) {
        if (!e.stream)
            inStream.insert(e.number);
    }
    Rows rows;
    // With subsections, a default row at 0 makes the first /Index run start at object 0.
    if (subsections)
        rows[0] = {};
    std::string out = Layout(inStream, objStm, rows);
    const std::size_t xref = out.size();
    // The xref stream's own row is added before ApplyFlaws so that flaws can copy it to other
    // numbers. XrefStream rewrites that row itself afterwards.
    rows[xrefNumber] = {1, xref, 0};
    ApplyFlaws(rows);
    // /Size runs freeAfter numbers past the xref stream. Without subsections those extra numbers
    // are written as default rows.
    out += XrefStream(xrefNumber, xref, rows, xrefNumber + 1 + freeAfter, "/Root 1 0 R" + trailer);
    return out + Tail(xref);
}

// Builds a hybrid-reference file. Objects in inStream go into an object stream and the rest are
// laid out plainly. startxref points at a classic table whose trailer names the xref stream
// through /XRefStm, so only readers that follow /XRefStm find the packed objects.
std::string PdfBuilder::Hybrid(const std::set<int>& inStream) const
{
    const int objStm = MaxNumber() + 1;
    const int xrefNumber = objStm + 1;
    Rows rows;
    std::string out = Layout(inStream, objStm, rows);
    const std::size_t xrefStm = out.size();
    rows[xrefNumber] = {1, xrefStm, 0};
    ApplyFlaws(rows);
    // The stream finds what older readers need not: the compressed objects
    // and their object stream. The table marks those free.
    Rows streamRows;
    Rows tableRows;
    for (const auto& [number, row] : rows)
        (row.type == 2 || number >= objStm ? streamRows : tableRows)[number] = row;
    // The xref stream gets no trailer keys of its own; /Root and the rest sit in the classic
    // trailer.
    out += XrefStream(xrefNumber, xrefStm, streamRows, xrefNumber + 1, "");
    const std::size_t xref = out.size();
    out += ClassicSection(tableRows, xrefNumber + 1, trailer + "/XRefStm " + Int(static_cast<long long>(xrefStm)));
    return out + Tail(xref);
}

namespace {

// The number after the last `key` of a file.
long long LastNumber(const std::string& file, std::string_view key)
{
    const std::size_t at = file.rfind(key);
    if (at == std::string::npos)
        throw std::runtime_error("no " + std::string(key));
    // Reads the first run of digits after the last key, so a minus sign is skipped. If no digit
    // follows, substr throws out_of_range.
    const std::size_t digits = file.find_first_of("0123456789", at + key.size());
    return std::stoll(file.substr(digits, file.find_first_not_of("0123456789", digits) - digits));
}

} // namespace

// Appends an incremental update after `file`: every object of this builder is written again,
// followed by a section whose trailer /Prev names the file's last startxref. /Size is the larger
// of the file's last /Size and this builder's highest number plus one. In stream form, the xref
// stream takes number `size` and declares size+1.
std::string PdfBuilder::Update(const std::string& file, bool asStream) const
{
    const long long previous = LastNumber(file, "startxref");
    const auto size = static_cast<int>(std::max<long long>(LastNumber(file, "/Size"), MaxNumber() + 1));
    // A copy keeps this builder's flags but forces subsections, so only the rewritten numbers are
    // listed. The method stays const.
    PdfBuilder section = *this;
    section.subsections = true;
    std::string out = file;
    Rows rows;
    for (const Entry& e : objects_) {
        rows[e.number] = {1, out.size(), static_cast<unsigned>(GenerationOf(e.number))};
        out += ObjectText(e);
    }
    const std::size_t xref = out.size();
    const std::string entries = trailer + "/Prev " + Int(previous);
    if (asStream)
        out += section.XrefStream(size, xref, rows, size + 1, "/Root 1 0 R" + entries);
    else
        out += section.ClassicSection(rows, size, entries);
    return out + Tail(xref);
}

// Appends one xref stream with /W[1 0 0], whose `rows` entries are single zero bytes over numbers
// size through size+rows-1. Then it appends `sections` empty classic sections, each with the
// subsection "0 0", each pointing /XRefStm at that same stream, and each chaining /Prev to the
// section before. startxref names the last one. A reader that follows every /XRefStm therefore
// decodes the same stream once per section.
std::string PdfBuilder::SectionsNamingOneStream(const std::string& file, int sections, int rows) const
{
    long long previous = LastNumber(file, "startxref");
    const long long size = LastNumber(file, "/Size");
    std::string out = file;
    const std::size_t stream = out.size();
    const std::string data = Deflate(std::string(static_cast<std::size_t>(rows), '\0'));
    out += Int(size) + " 0 obj" + eol + "<</Type/XRef/W[1 0 0]/Index[" + Int(size) + " " + Int(rows) + "]/Size " +
           Int(size + rows) + "/Filter/FlateDecode/Length " + Int(static_cast<long long>(data.size())) + ">>" + eol +
           "stream" + eol + data + eol + "endstream" + eol + "endobj" + eol;
    for (int i = 0; i < sections; ++i) {
        const std::size_t xref = out.size();
        out += "xref" + eol + "0 0" + eol + "trailer" + eol + "<</Size " + Int(size) + "/Root 1 0 R" + trailer +
               "/XRefStm " + Int(static_cast<long long>(stream)) + "/Prev " + Int(previous) + ">>" + eol;
        // The next section's /Prev is this section's offset. The first section's /Prev is the
        // file's old startxref.
        previous = static_cast<long long>(xref);
    }
    return out + Tail(static_cast<std::size_t>(previous));
}

// Gives each RereadShape a label for test output, and an empty string for any other value.
const char* RereadName(RereadShape shape)
{
    switch (shape) {
    case RereadShape::rowsAtUnendedString:
        return "rows at one unended string";
    case RereadShape::rowsAtUnendedArray:
        return "rows at one unended array";
    case RereadShape::rowsIntoString:
        return "rows into an unended string";
    case RereadShape::rowsIntoArray:
        return "rows into an unended array";
    case RereadShape::rowsIntoDictionary:
        return "rows into an unended dictionary";
    case RereadShape::rowsIntoUnendedStream:
        return "rows into a stream without end";
    case RereadShape::rowsAtNestedStreams:
        return "rows at nested streams";
    case RereadShape::entriesAtOneArray:
        return "entries at one array";
    case RereadShape::entriesIntoWord:
        return "entries into one word";
    case RereadShape::inflatingEntry:
        return "one entry inflating 100:1";
    }
    return "";
}

namespace {

// Reserves the full size once, so building megabyte fillers does not reallocate repeatedly.
std::string Repeat(std::string_view unit, std::size_t times)
{
    std::string out;
    out.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += unit;
    return out;
}

} // namespace

// Appends an update whose rows make a reader reread or scan a large region, sized so the result
// comes near `bytes`. The region object takes the file's last /Size as its number, the section's
// xref stream takes region+1, and listed objects start at region+2.
std::string PdfBuilder::Reread(const std::string& file, RereadShape shape, std::size_t bytes, int rowCount) const
{
    using S = RereadShape;
    const long long previous = LastNumber(file, "startxref");
    // The region's object (or the object stream), the section's stream, then
    // the objects the rows list.
    const int region = static_cast<int>(LastNumber(file, "/Size"));
    const int first = region + 2;
    // The region's data length. If bytes exceeds the file by more than 4096, it is bytes minus the
    // file minus 2048; otherwise it is 2048. For example, a file of 10000 bytes with bytes 100000
    // gives 87952.
    const std::size_t length = bytes > file.size() + 4096 ? bytes - file.size() - 2048 : 2048;
    // A negative rowCount means the shape's default row count.
    const auto rowsOr = [rowCount](std::size_t fallback) {
        return rowCount >= 0 ? static_cast<std::size_t>(rowCount) : fallback;
    };

    // The update after a padding comment that ends at `start`.
    const auto update = [&](std::size_t start) {
        std::string out;
        Rows rows;
        const std::string head = Int(region) + " 0 obj" + eol;
        // These three shapes pack every entry into one object stream at the region number.
        // entriesAtOneArray points every entry at offset 0 of a single array. entriesIntoWord
        // points entry i at offset i inside one word of `bytes` letters. inflatingEntry lists one
        // entry whose array inflates to bytes*100, capped at 60 MiB. For example, bytes 64000 with
        // entriesAtOneArray gives 2000 entries over "[" followed by 32000 copies of "1 ".
        if (shape == S::entriesAtOneArray || shape == S::entriesIntoWord || shape == S::inflatingEntry) {
            const std::size_t entries = shape == S::inflatingEntry ? 1 : rowsOr(bytes / 32);
            const std::size_t inflated =
                shape == S::inflatingEntry ? std::min(bytes * 100, std::size_t{60} << 20) : bytes;
            const std::string value = shape == S::entriesIntoWord ? std::string(bytes, 'a')
                                                                  : "[" + Repeat("1 ", inflated / 2) + "]";
            std::string pairs;
            for (std::size_t i = 0; i < entries; ++i) {
                pairs += Int(first + static_cast<long long>(i)) + " " +
                         Int(shape == S::entriesIntoWord ? static_cast<long long>(i) : 0) + " ";
                rows[first + static_cast<int>(i)] = {2, static_cast<std::uint64_t>(region), static_cast<unsigned>(i)};
            }
            const std::string data = Deflate(pairs + value);
            rows[region] = {1, start, 0};
            out += head + "<</Type/ObjStm/N " + Int(static_cast<long long>(entries)) + "/First " +
                   Int(static_cast<long long>(pairs.size())) + "/Filter/FlateDecode/Length " +
                   Int(static_cast<long long>(data.size())) + ">>" + eol + "stream" + eol + data + eol + "endstream" +
                   eol + "endobj" + eol;
        } else if (shape == S::rowsAtNestedStreams) {
            // Each listed object opens a stream with no endstream. One endstream follows only
            // after all the headers and length/2 letters, so every header starts a stream whose
            // data runs to that same end.
            const std::size_t headers = rowsOr(length / 48);
            for (std::size_t i = 0; i < headers; ++i) {
                rows[first + static_cast<int>(i)] = {1, start + out.size(), 0};
                out += Int(first + static_cast<long long>(i)) + " 0 obj" + eol + "<<>>stream" + eol;
            }
            out += std::string(length / 2, 'a') + eol + "endstream" + eol + "endobj" + eol;
        } else {
            // Rows into the region stand at every fourth byte of its data: on
            // each string the string opens, each number of the array, each
            // name of the dictionary.
            std::string prefix;
            std::string data;
            // Each filler totals about `length` bytes: 4-byte "(aaa" units, 2-byte "1 " units, or
            // 4-byte "/a 1" units. The stream case uses half that.
            if (shape == S::rowsAtUnendedString || shape == S::rowsIntoString) {
                prefix = "(";
                data = Repeat("(aaa", length / 4);
            } else if (shape == S::rowsAtUnendedArray || shape == S::rowsIntoArray) {
                prefix = "[";
                data = Repeat("1 ", length / 2);
            } else if (shape == S::rowsIntoDictionary) {
                prefix = "<<";
                data = Repeat("/a 1", length / 4);
            } else {
                prefix = "<<>>stream" + eol;
                data = Repeat("1 ", length / 4);
            }
            // With atOne, every row points at the region object's own start. Otherwise row i lands
            // 4*i bytes into the data. For example, with region 12 and eol "\n", the head is 9
            // bytes and the prefix "(" is 1 byte, so rows 0 and 1 sit at start+10 and start+14.
            const bool atOne = shape == S::rowsAtUnendedString || shape == S::rowsAtUnendedArray;
            // A classic table holds 20 bytes a row.
            const std::size_t count = rowsOr(shape == S::rowsIntoUnendedStream ? length / 40 : data.size() / 4);
            for (std::size_t i = 0; i < count; ++i)
                rows[first + static_cast<int>(i)] = {1, start + (atOne ? 0 : head.size() + prefix.size() + 4 * i), 0};
            out += head + prefix + data + eol;
        }

        PdfBuilder section = *this;
        section.subsections = true;
        // /Size is one past the highest listed number. Because region+1 lies below first, the xref
        // stream's own row does not raise it.
        const int size = rows.rbegin()->first + 1;
        const std::string entries = trailer + "/Prev " + Int(previous);
        const std::size_t xref = start + out.size();
        // This shape ends with a classic table instead of an xref stream, so the region stays
        // unended right up to the "xref" keyword.
        if (shape == S::rowsIntoUnendedStream)
            out += section.ClassicSection(rows, size, entries);
        else
            out += section.XrefStream(region + 1, xref, rows, size, "/Root 1 0 R" + entries);
        return out + Tail(xref);
    };
    // The first pass only measures the update's size. The second pass repeats it at the padded
    // offset. Offset digits and deflated sizes can shift between passes, so the total comes close
    // to `bytes` without being exact.
    const std::size_t unpadded = file.size() + update(file.size()).size();
    // The 2 accounts for the "%" and the newline around the padding. For example, bytes 100000
    // with unpadded 99000 gives 998 x's and 1000 padding bytes.
    const std::size_t pad = bytes > unpadded + 2 ? bytes - unpadded - 2 : 0;
    const std::string padding = pad == 0 ? "" : "%" + std::string(pad, 'x') + "\n";
    return file + padding + update(file.size() + padding.size());
}

// Makes a minimal file whose only cross-reference is object 3, a stream with /W[1 0 0] and neither
// /Size nor /Index, holding `rows` one-byte zero entries. Objects 1 and 2 have no rows of their
// own.
std::string OneByteRows(int rows)
{
    std::string out = "%PDF-1.5\n1 0 obj\n<</Type/Catalog/Pages 2 0 R>>\nendobj\n"
                      "2 0 obj\n<</Type/Pages/Kids[]/Count 0>>\nendobj\n";
    const std::size_t xref = out.size();
    const std::string data = Deflate(std::string(static_cast<std::size_t>(rows), '\0'));
    out += "3 0 obj\n<</Type/XRef/W[1 0 0]/Root 1 0 R/Filter/FlateDecode/Length " +
           Int(static_cast<long long>(data.size())) + ">>\nstream\n" + data + "\nendstream\nendobj\n";
    return out + "startxref\n" + Int(static_cast<long long>(xref)) + "\n%%EOF\n";
}

// Maps single-byte codes from `first` onward through one bfrange array, one UTF-16BE hex string
// per text, with eight strings per line. The last code is masked to one byte. For example, first
// 0x20 with 95 texts gives <20> <7E>.
std::string ToUnicodeCMap(unsigned first, const std::vector<std::string>& texts)
{
    std::string entries;
    for (std::size_t i = 0; i < texts.size(); ++i)
        entries += std::string(i % 8 == 0 ? "\n" : " ") + "<" + HexBytes(Utf16Be(texts[i])) + ">";
    const unsigned last = (first + static_cast<unsigned>(texts.size()) - 1u) & 0xFFu;
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
           "1 beginbfrange\n<" +
           Hex2(first) + "> <" + Hex2(last) + "> [" + entries +
           "]\nendbfrange\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

namespace {

// Gives the 95 one-character strings for 0x20 through 0x7E, matching FirstChar 32 and LastChar 126
// in AsciiFont.
std::vector<std::string> AsciiTexts()
{
    std::vector<std::string> texts;
    for (unsigned c = 0x20; c <= 0x7E; ++c)
        texts.emplace_back(1, static_cast<char>(c));
    return texts;
}

std::string Widths(int count, int width)
{
    std::string s = "[";
    for (int i = 0; i < count; ++i)
        s += (i ? " " : "") + Int(width);
    return s + "]";
}

// toUnicode is the object number of the map stream. Every one of the 95 codes is 500 units wide.
std::string AsciiFont(int toUnicode)
{
    return "<</Type/Font/Subtype/Type1/BaseFont/MS-Gothic/FirstChar 32/LastChar 126/Widths" + Widths(95, 500) +
           "/ToUnicode " + Int(toUnicode) + " 0 R>>";
}

// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(std::string_view utf8)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets the length: below 0x80 gives 1, below 0xE0 gives 2, below 0xF0 gives
        // 3, and anything else gives 4. For example, "é" (C3 A9) is one 2-byte character. Valid
        // UTF-8 is assumed.
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        out.emplace_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}

// Vocabulary for ReportContents. JapaneseCodes also gives every character here a font code.
const char* const kLabels[] = {
    "氏名", "年齢", "身長", "体重", "血圧", "脈拍", "視力", "聴力", "肝機能", "腎機能", "血糖", "中性脂肪",
    "尿検査", "心電図", "胸部検査", "総合判定", "体脂肪率", "基礎代謝", "骨密度", "筋肉量",
};
const char* const kVerdicts[] = {"異常なし", "要経過観察", "要精密検査", "基準値内", "前回より改善"};
const char* const kUnits[] = {"cm", "kg", "mmHg", "%", "mg/dL", "bpm"};

} // namespace

// Adds `by` to the number after the last "startxref" and writes it back in place, so tests can
// point the reader a few bytes off the real section.
std::string MoveStartxref(std::string file, int by)
{
    const std::size_t keyword = file.rfind("startxref");
    if (keyword == std::string::npos)
        throw std::runtime_error("no startxref");
    const std::size_t digits = file.find_first_of("0123456789", keyword);
    const std::size_t end = file.find_first_not_of("0123456789", digits);
    const long long offset = std::stoll(file.substr(digits, end - digits)) + by;
    return file.replace(digits, end - digits, Int(offset));
}

// Builds eight objects: catalog 1, pages 2, the single page 3, font 4 with its map in 7, resources
// 5, content 6 and info 8. The builder is returned unlaid so tests can change it before picking a
// layout.
PdfBuilder OnePage(std::string_view content)
{
    PdfBuilder b;
    b.Object(1, "<</Type/Catalog/Pages 2 0 R>>");
    b.Object(2, "<</Type/Pages/Kids[3 0 R]/Count 1>>");
    b.Object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 5 0 R/Contents 6 0 R>>");
    b.Object(4, AsciiFont(7));
    b.Object(5, "<</Font<</F1 4 0 R>>/ProcSet[/PDF/Text]>>");
    b.Stream(6, "/Filter/FlateDecode", Deflate(content));
    b.Stream(7, "/Filter/FlateDecode", Deflate(ToUnicodeCMap(0x20, AsciiTexts())));
    b.Object(8, "<</Producer(Quillane)/Creator(Quillane)>>");
    b.trailer = "/Info 8 0 R";
    return b;
}

// Builds two pages that share resources 9, which hold font 5 with map 6 and image 4 as /Im1. Page
// 3 has content 7, outline item 12 under 11, and annotation 13. Page 15 has content 8. Number 10
// is never used, so numbering has a gap.
PdfBuilder AlphaBravo()
{
    PdfBuilder b;
    b.Object(1, "<</Type/Catalog/Pages 2 0 R/Outlines 11 0 R/PageMode/UseOutlines>>");
    b.Object(2, "<</Type/Pages/Kids[3 0 R 15 0 R]/Count 2>>");
    b.Object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 9 0 R/Contents 7 0 R/Annots[13 0 R]>>");
    std::string pixels;
    // Multiplying by 29 mod 256 gives 64 distinct gray values, so the image is not flat.
    for (int i = 0; i < 8 * 8; ++i)
        pixels += static_cast<char>((i * 29) & 0xFF);
    b.Stream(4, "/Type/XObject/Subtype/Image/Width 8/Height 8/ColorSpace/DeviceGray/BitsPerComponent 8/Filter/FlateDecode",
             Deflate(pixels));
    b.Object(5, AsciiFont(6));
    b.Stream(6, "/Filter/FlateDecode", Deflate(ToUnicodeCMap(0x20, AsciiTexts())));
    b.Stream(7, "/Filter/FlateDecode", Deflate("q 40 0 0 40 500 770 cm /Im1 Do Q\nBT /F1 24 Tf 72 720 Td (Alpha) Tj ET\n"));
    b.Stream(8, "/Filter/FlateDecode", Deflate("BT /F1 24 Tf 72 720 Td (Bravo) Tj ET\n"));
    b.Object(9, "<</Font<</F1 5 0 R>>/XObject<</Im1 4 0 R>>/ProcSet[/PDF/Text/ImageB]>>");
    b.Object(11, "<</Type/Outlines/First 12 0 R/Last 12 0 R/Count 1>>");
    b.Object(12, "<</Title(Alpha)/Parent 11 0 R/Dest[3 0 R/Fit]>>");
    b.Object(13, "<</Type/Annot/Subtype/Text/Rect[72 760 92 780]/Contents(Note on Alpha)/Open true>>");
    b.Object(14, "<</Producer(Quillane)/Creator(Quillane)>>");
    b.Object(15, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 9 0 R/Contents 8 0 R>>");
    b.trailer = "/Info 14 0 R";
    return b;
}

// Takes the builder by value. Put replaces content 8 and info 14 in place, so the objects keep
// their positions and numbers.
PdfBuilder ChangeBravo(PdfBuilder base)
{
    base.Stream(8, "/Filter/FlateDecode", Deflate("BT /F1 24 Tf 72 720 Td (Bravo Charlie) Tj ET\n"));
    base.Object(14, "<</Producer(Update)/Creator(Update)/Title(Updated)>>");
    base.trailer = "/Info 14 0 R";
    return base;
}

namespace {

// The Japanese font's codes, in order of first use over the vocabulary.
class JapaneseCodes {
public:
    // Codes start at 0x21 and rise in order of first use across the title, the labels and the
    // verdicts. 0x20 is left for the space that ReportPdf puts first, so code c maps to entry
    // c-0x20 of the font's map. For example, the title's first character gets 0x21.
    JapaneseCodes()
    {
        Collect("健康診断結果報告書");
        for (const char* t : kLabels)
            Collect(t);
        for (const char* t : kVerdicts)
            Collect(t);
    }
    const std::vector<std::string>& Characters() const { return kanji_; }
    std::string Encode(const char* text) const
    {
        std::string bytes;
        for (const std::string& ch : fixtures::Characters(text))
            bytes += static_cast<char>(codeOf_.at(ch));
        return bytes;
    }

private:
    void Collect(const char* text)
    {
        for (const std::string& ch : fixtures::Characters(text)) {
            if (!codeOf_.count(ch)) {
                codeOf_[ch] = 0x21u + static_cast<unsigned>(kanji_.size());
                kanji_.push_back(ch);
            }
        }
    }
    std::vector<std::string> kanji_;
    std::map<std::string, unsigned> codeOf_;
};

} // namespace

// Each page draws the image, the page number in F3 and the title in F2 as hex. It then draws
// linesPerPage rows, 28 units apart from y 750, each with a rule 8 below, a label, a value in F1
// and a verdict. Each line takes five LCG draws in a fixed order, so the same seed always gives
// the same text.
std::vector<std::string> ReportContents(const ReportOptions& options)
{
    const JapaneseCodes codes;
    base::Lcg lcg(options.seed);
    std::vector<std::string> contents;
    for (int p = 0; p < options.pages; ++p) {
        std::string c = "q 40 0 0 40 500 770 cm /Im1 Do Q\n";
        c += "BT /F3 9 Tf 56 810 Td (Page " + Int(p + 1) + ") Tj ET\n";
        c += "BT /F2 16 Tf 56 780 Td <" + HexBytes(codes.Encode("健康診断結果報告書")) + "> Tj ET\n";
        double y = 750;
        for (int line = 0; line < options.linesPerPage; ++line, y -= 28) {
            const char* label = kLabels[lcg.Next() % (sizeof kLabels / sizeof *kLabels)];
            const char* verdict = kVerdicts[lcg.Next() % (sizeof kVerdicts / sizeof *kVerdicts)];
            const char* unit = kUnits[lcg.Next() % (sizeof kUnits / sizeof *kUnits)];
            // For example, draws of 137 and 4 with unit "kg" give "137.4 kg".
            const std::string value = Int(lcg.Next() % 200) + "." + Int(lcg.Next() % 10) + " " + unit;
            const std::string yy = base::FormatFixed(y, 1);
            c += "0.5 w 50 " + base::FormatFixed(y - 8, 1) + " m 545 " + base::FormatFixed(y - 8, 1) + " l S\n";
            // Encoded codes can equal "(", ")" or backslash, which Literal escapes; verdicts and
            // the title use hex strings instead.
            c += "BT /F2 10.5 Tf 56 " + yy + " Td " + Literal(codes.Encode(label)) + " Tj ET\n";
            c += "BT /F1 10.5 Tf 220 " + yy + " Td " + Literal(value) + " Tj ET\n";
            c += "BT /F2 10.5 Tf 380 " + yy + " Td <" + HexBytes(codes.Encode(verdict)) + "> Tj ET\n";
        }
        contents.push_back(std::move(c));
    }
    return contents;
}

std::string ReportPdf(const ReportOptions& options)
{
    // 1 catalog, 2 pages, 3 info, 4-5 ASCII font and map, 6-7 Japanese font
    // and map, 8 Helvetica, 9 image, 10 shared resources; then per page:
    // page, contents, resources.
    PdfBuilder b;
    // Page p uses three numbers from 11: the page at 11+3p, its content at 12+3p and its own
    // resources at 13+3p. For example, p=2 gives 17, 18 and 19. With shared resources, the third
    // number stays unused.
    const int firstPage = 11;
    std::string kids;
    for (int p = 0; p < options.pages; ++p)
        kids += (p ? " " : "") + Int(firstPage + 3 * p) + " 0 R";
    b.Object(1, "<</Type/Catalog/Pages 2 0 R>>");
    b.Object(2, "<</Type/Pages/Kids[" + kids + "]/Count " + Int(options.pages) + ">>");
    b.Object(3, "<</Producer(Quillane PDF)/Creator(Quillane)/Title(Health report)>>");
    b.Object(4, AsciiFont(5));
    b.Stream(5, "/Filter/FlateDecode", Deflate(ToUnicodeCMap(0x20, AsciiTexts())));
    // Entry 0 is the space for code 0x20, so LastChar is 0x20 plus the entry count minus 1, and
    // the map starts at 0x20.
    std::vector<std::string> japanese{" "};
    const JapaneseCodes codes;
    japanese.insert(japanese.end(), codes.Characters().begin(), codes.Characters().end());
    b.Object(6, "<</Type/Font/Subtype/Type1/BaseFont/MS-Gothic/FirstChar 32/LastChar " +
                    Int(0x20 + static_cast<long long>(japanese.size()) - 1) + "/Widths" +
                    Widths(static_cast<int>(japanese.size()), 1000) + "/ToUnicode 7 0 R>>");
    b.Stream(7, "/Filter/FlateDecode", Deflate(ToUnicodeCMap(0x20, japanese)));
    b.Object(8, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>");
    std::string pixels;
    for (int i = 0; i < 16 * 16; ++i)
        pixels += static_cast<char>((i * 7) & 0xFF);
    b.Stream(9, "/Type/XObject/Subtype/Image/Width 16/Height 16/ColorSpace/DeviceGray/BitsPerComponent 8/Filter/FlateDecode",
             Deflate(pixels));
    const std::string resources = "<</Font<</F1 4 0 R/F2 6 0 R/F3 8 0 R>>/XObject<</Im1 9 0 R>>/ProcSet[/PDF/Text/ImageB]>>";
    b.Object(10, resources);

    const std::vector<std::string> contents = ReportContents(options);
    for (int p = 0; p < options.pages; ++p) {
        const int page = firstPage + 3 * p;
        const int resourcesNumber = options.sharedResources ? 10 : page + 2;
        b.Object(page, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources " + Int(resourcesNumber) +
                           " 0 R/Contents " + Int(page + 1) + " 0 R>>");
        b.Stream(page + 1, "/Filter/FlateDecode", Deflate(contents[static_cast<std::size_t>(p)]));
        if (!options.sharedResources)
            b.Object(page + 2, resources);
    }
    b.trailer = "/Info 3 0 R";
    // objectStreams selects the object-stream layout; otherwise the classic table is used.
    return options.objectStreams ? b.Compressed() : b.Classic();
}

// Gives each RewriteShape a label for test output, and an empty string for any other value.
const char* RewriteName(RewriteShape shape)
{
    switch (shape) {
    case RewriteShape::pagesSharingFonts:
        return "pages sharing many fonts";
    case RewriteShape::pagesSharingAnnotations:
        return "pages sharing annotations";
    case RewriteShape::contentOfManyFontTables:
        return "content of many font tables";
    case RewriteShape::fontsSharingAMap:
        return "fonts sharing one long map";
    case RewriteShape::inflatingMap:
        return "map inflating 100:1";
    case RewriteShape::inflatingContents:
        return "contents inflating 1000:1";
    }
    return "";
}

// Starts from OnePage and adds structure scaled by `bytes` so that rewriting the file repeats
// work. The shapes are: pages sharing one large font dictionary, pages sharing one large
// annotation array, pages with their own font tables over one long content, fonts sharing one long
// map, or streams that inflate far beyond their size. The file is then padded with an unreferenced
// object up to about `bytes`.
std::string RewriteFile(RewriteShape shape, std::size_t bytes)
{
    using S = RewriteShape;
    const char* const text = "BT /F1 12 Tf 72 720 Td (Hello) Tj ET\n";
    PdfBuilder b = OnePage(text);
    // Pages from object 100 on, numbered two apart; each `Page(n)` is the
    // page's dictionary after "/Parent" (its number and the next one free).
    const auto pages = [&b](std::size_t count, const std::function<std::string(int)>& page) {
        std::string kids;
        for (std::size_t i = 0; i < count; ++i) {
            const int n = 100 + 2 * static_cast<int>(i);
            kids += Int(n) + " 0 R ";
            b.Object(n, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]" + page(n) + ">>");
        }
        b.Object(2, "<</Type/Pages/Kids[" + kids + "]/Count " + Int(static_cast<long long>(count)) + ">>");
    };
    // Text a stream holds no more of than one stream may inflate to.
    const auto filled = [](std::string_view unit, std::size_t want) {
        // Caps the wanted size at the inflate limit minus 1024 bytes, then keeps whole units. For
        // example, a 14-byte unit under a cap of 1400 gives 100 copies.
        return Repeat(unit, std::min(want, corvelle::MaxInflatedBytes() - 1024) / unit.size());
    };
    const std::string map = ToUnicodeCMap(0x20, AsciiTexts());
    switch (shape) {
    case S::pagesSharingFonts: {
        std::string fonts = "/F1 4 0 R";
        // Each extra key "/Gi 4 0 R" is roughly 10 to 14 bytes and names the same font 4. All
        // bytes/200 pages share this dictionary.
        for (std::size_t i = 0; i < bytes / 28; ++i)
            fonts += "/G" + Int(static_cast<long long>(i)) + " 4 0 R";
        b.Object(5, "<</Font<<" + fonts + ">>>>");
        pages(bytes / 200, [](int) { return "/Resources 5 0 R/Contents 6 0 R"; });
        break;
    }
    case S::pagesSharingAnnotations:
        // Each reference "10 0 R " is 7 bytes, and all bytes/240 pages share the array.
        b.Object(9, "[" + Repeat("10 0 R ", bytes / 14) + "]");
        b.Object(10, "<</Type/Annot/Subtype/Text/Rect[0 0 9 9]>>");
        pages(bytes / 240, [](int) { return "/Resources 5 0 R/Contents 6 0 R/Annots 9 0 R"; });
        break;
    case S::contentOfManyFontTables:
        // The content shows text in none of the pages' fonts.
        b.Stream(6, "/Filter/FlateDecode", Deflate(filled(text, bytes * 1000)));
        // Every page shares content 6, and each page's resources at n+1 name only its own /Gn.
        pages(bytes / 300, [&b](int n) {
            b.Object(n + 1, "<</Font<</G" + Int(n) + " 4 0 R>>>>");
            return "/Resources " + Int(n + 1) + " 0 R/Contents 6 0 R";
        });
        break;
    case S::fontsSharingAMap: {
        std::string fonts = "/F1 4 0 R";
        // The fonts at 100+i share map 7, whose stream holds a bytes-long array ahead of the real
        // map.
        for (std::size_t i = 0; i < bytes / 200; ++i) {
            const int n = 100 + static_cast<int>(i);
            fonts += "/G" + Int(n) + " " + Int(n) + " 0 R";
            b.Object(n, "<</Type/Font/Subtype/Type1/BaseFont/MS-Gothic/ToUnicode 7 0 R>>");
        }
        b.Object(5, "<</Font<<" + fonts + ">>>>");
        b.Stream(7, "/Filter/FlateDecode", Deflate("[" + Repeat("1 ", bytes / 2) + "]\n" + map));
        break;
    }
    case S::inflatingMap:
        b.Stream(7, "/Filter/FlateDecode", Deflate("[" + filled("1 ", bytes * 100) + "]\n" + map));
        break;
    case S::inflatingContents: {
        // More than the file's content may inflate to, in streams no longer
        // than one may be.
        const std::string data = Deflate(filled("0 0 m 9 9 l S\n", bytes * 1000) + text);
        const std::size_t inflated = std::min(bytes * 1000, corvelle::MaxInflatedBytes());
        // Each page gets its own copy of the same stream, enough copies that together they inflate
        // past 64 times `bytes`, plus two. If the limit is at least bytes*1000, the count is
        // bytes*64/(bytes*1000)+2, which is 2.
        pages(bytes * 64 / inflated + 2, [&b, &data](int n) {
            b.Stream(n + 1, "/Filter/FlateDecode", data);
            return "/Resources 5 0 R/Contents " + Int(n + 1) + " 0 R";
        });
        break;
    }
    }
    std::string file = b.Classic();
    // Filled up to the size with an object nothing refers to.
    if (file.size() + 64 < bytes) {
        b.Object(99, "(" + std::string(bytes - file.size() - 64, 'x') + ")");
        file = b.Classic();
    }
    return file;
}

} // namespace fixtures
