#include "tests/fonttool/PdfFixtures.h"

#include "platform/base/Lcg.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf.h"

#include <zlib.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace fixtures {

namespace {

std::string Int(long long v)
{
    return base::FormatInt(v);
}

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
    return Hex4(v).substr(2);
}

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
    for (const char c : bytes)
        s += Hex2(static_cast<unsigned char>(c));
    return s;
}

} // namespace

std::string Deflate(std::string_view data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), 9) != Z_OK)
        throw std::runtime_error("compress2");
    out.resize(size);
    return out;
}

std::string PredictUp(std::string_view data, int columns)
{
    const auto width = static_cast<std::size_t>(columns);
    std::string out;
    for (std::size_t row = 0; row * width < data.size(); ++row) {
        out += '\x02';
        for (std::size_t col = 0; col < width; ++col) {
            const std::size_t at = row * width + col;
            const auto cur = at < data.size() ? static_cast<unsigned char>(data[at]) : 0u;
            const auto up = row > 0 ? static_cast<unsigned char>(data[at - width]) : 0u;
            out += static_cast<char>((cur - up) & 0xFFu);
        }
    }
    return out;
}

std::string Utf16Be(std::string_view utf8)
{
    std::string out;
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
    std::string body = "<<" + entries + "/Length " + Int(static_cast<long long>(data.size())) + ">>" + eol +
                       "stream" + eol + data + eol + "endstream";
    Put({number, std::move(body), true});
}

int PdfBuilder::MaxNumber() const
{
    int max = 0;
    for (const Entry& e : objects_)
        max = std::max(max, e.number);
    return max;
}

std::string PdfBuilder::ObjectText(const Entry& entry) const
{
    return Int(entry.number) + " 0 obj" + eol + entry.body + eol + "endobj" + eol;
}

std::string PdfBuilder::Classic() const
{
    const int size = MaxNumber() + 1;
    std::string out = header;
    std::vector<std::size_t> offsets(static_cast<std::size_t>(size), 0);
    std::vector<bool> used(static_cast<std::size_t>(size), false);
    for (const Entry& e : objects_) {
        offsets[static_cast<std::size_t>(e.number)] = out.size();
        used[static_cast<std::size_t>(e.number)] = true;
        out += ObjectText(e);
    }
    const std::size_t xref = out.size();
    out += "xref" + eol + "0 " + Int(size) + eol;
    for (int i = 0; i < size; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (used[at])
            out += base::FormatPadded(static_cast<long long>(offsets[at]), 10) + " 00000 n" +
                   (eol == "\r\n" ? "\r\n" : " \n");
        else
            out += std::string("0000000000 65535 f") + (eol == "\r\n" ? "\r\n" : " \n");
    }
    out += "trailer" + eol + "<</Size " + Int(size) + "/Root 1 0 R" + trailer + ">>" + eol;
    out += "startxref" + eol + Int(static_cast<long long>(xref)) + eol + "%%EOF" + eol;
    return out;
}

std::string PdfBuilder::Compressed() const
{
    const int objStm = MaxNumber() + 1;
    const int xrefNumber = objStm + 1;
    const int size = xrefNumber + 1;

    std::string pairs;
    std::string bodies;
    std::vector<int> inStream;
    for (const Entry& e : objects_) {
        if (e.stream)
            continue;
        const bool misnumber = misnumberObjectStream && inStream.empty();
        pairs += Int(e.number + (misnumber ? 1 : 0)) + " " + Int(static_cast<long long>(bodies.size())) + " ";
        bodies += e.body + "\n";
        inStream.push_back(e.number);
    }

    // Field 1: type; 2: offset or object stream (4 bytes); 3: index (2 bytes).
    std::vector<std::string> rows(static_cast<std::size_t>(size), std::string("\x00\x00\x00\x00\x00\xff\xff", 7));
    auto row = [](unsigned type, std::uint32_t a, unsigned b) {
        std::string r;
        r += static_cast<char>(type);
        for (int shift = 24; shift >= 0; shift -= 8)
            r += static_cast<char>((a >> shift) & 0xFFu);
        r += static_cast<char>((b >> 8) & 0xFFu);
        r += static_cast<char>(b & 0xFFu);
        return r;
    };
    for (std::size_t i = 0; i < inStream.size(); ++i)
        rows[static_cast<std::size_t>(inStream[i])] = row(2, static_cast<std::uint32_t>(objStm), static_cast<unsigned>(i));

    std::string out = header;
    for (const Entry& e : objects_) {
        if (!e.stream)
            continue;
        rows[static_cast<std::size_t>(e.number)] = row(1, static_cast<std::uint32_t>(out.size()), 0);
        out += ObjectText(e);
    }
    const std::string streamData = Deflate(pairs + bodies);
    rows[static_cast<std::size_t>(objStm)] = row(1, static_cast<std::uint32_t>(out.size()), 0);
    out += Int(objStm) + " 0 obj" + eol + "<</Type/ObjStm/N " + Int(static_cast<long long>(inStream.size())) +
           "/First " + Int(static_cast<long long>(pairs.size())) + "/Filter/FlateDecode/Length " +
           Int(static_cast<long long>(streamData.size())) + ">>" + eol + "stream" + eol + streamData + eol +
           "endstream" + eol + "endobj" + eol;

    const std::size_t xref = out.size();
    rows[static_cast<std::size_t>(xrefNumber)] = row(1, static_cast<std::uint32_t>(xref), 0);
    std::string table;
    for (const std::string& r : rows)
        table += r;
    const std::string xrefData = Deflate(PredictUp(table, 7));
    out += Int(xrefNumber) + " 0 obj" + eol + "<</Type/XRef/Size " + Int(size) + "/W[1 4 2]/Root 1 0 R" + trailer +
           "/Filter/FlateDecode/DecodeParms<</Columns 7/Predictor 12>>/Length " +
           Int(static_cast<long long>(xrefData.size())) + ">>" + eol + "stream" + eol + xrefData + eol + "endstream" +
           eol + "endobj" + eol;
    out += "startxref" + eol + Int(static_cast<long long>(xref)) + eol + "%%EOF" + eol;
    return out;
}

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
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        out.emplace_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}

const char* const kLabels[] = {
    "氏名", "年齢", "身長", "体重", "血圧", "脈拍", "視力", "聴力", "肝機能", "腎機能", "血糖", "中性脂肪",
    "尿検査", "心電図", "胸部検査", "総合判定", "体脂肪率", "基礎代謝", "骨密度", "筋肉量",
};
const char* const kVerdicts[] = {"異常なし", "要経過観察", "要精密検査", "基準値内", "前回より改善"};
const char* const kUnits[] = {"cm", "kg", "mmHg", "%", "mg/dL", "bpm"};

} // namespace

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

namespace {

// The Japanese font's codes, in order of first use over the vocabulary.
class JapaneseCodes {
public:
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
            const std::string value = Int(lcg.Next() % 200) + "." + Int(lcg.Next() % 10) + " " + unit;
            const std::string yy = base::FormatFixed(y, 1);
            c += "0.5 w 50 " + base::FormatFixed(y - 8, 1) + " m 545 " + base::FormatFixed(y - 8, 1) + " l S\n";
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
    const int firstPage = 11;
    std::string kids;
    for (int p = 0; p < options.pages; ++p)
        kids += (p ? " " : "") + Int(firstPage + 3 * p) + " 0 R";
    b.Object(1, "<</Type/Catalog/Pages 2 0 R>>");
    b.Object(2, "<</Type/Pages/Kids[" + kids + "]/Count " + Int(options.pages) + ">>");
    b.Object(3, "<</Producer(Quillane PDF)/Creator(Quillane)/Title(Health report)>>");
    b.Object(4, AsciiFont(5));
    b.Stream(5, "/Filter/FlateDecode", Deflate(ToUnicodeCMap(0x20, AsciiTexts())));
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
    return options.objectStreams ? b.Compressed() : b.Classic();
}

} // namespace fixtures
