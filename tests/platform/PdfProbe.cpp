/*
 * Reads back a PDF laid out as "N 0 obj" blocks into objects, pages, text runs, line segments,
 * rectangles and image uses, so tests can check what was drawn; RunTool and WordBoxes get word
 * boxes from pdftotext. Load splits the file into a map of objects, inflating Flate streams, then
 * follows trailer Root, Pages and Kids and calls ReadPage for each page. ReadPage first builds
 * each font's code-to-text map from its ToUnicode range, then walks the content stream's tokens
 * with a small operand stack, tracking text position, colours, line width, q/Q saves and the last
 * cm matrix. Only after Load succeeds do pages, fontMaps and the accessors hold anything.
 */
#include "tests/platform/PdfProbe.h"

#include "platform/base/Utf.h"

#include <QProcess>
#include <QStringList>

#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Runs zlib in 64 KiB steps and hands back the output only when the stream ends cleanly; a failed
// init, bad data or truncated input gives an empty string.
std::string Inflate(const std::string& data)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buffer[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        // Each pass refills the whole buffer, so the bytes produced are its size less what is left
        // in avail_out.
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}

struct Token {
    // number is set only for Number tokens; every other kind carries its text.
    enum Kind { Number, Name, Hex, Op, ArrayOpen, ArrayClose, DictOpen, DictClose } kind;
    std::string text;
    double number = 0;
};

// Names keep their slash, hex strings lose their angle brackets, and a number is a sign, dot or
// digit followed by digits and dots. Anything else up to whitespace or a delimiter becomes an
// operator; parenthesised strings are not read, so "(" is an Op of its own.
std::vector<Token> Tokenize(const std::string& s)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/') {
            std::size_t j = i + 1;
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && std::string("/[]<>()").find(s[j]) == std::string::npos)
                ++j;
            tokens.push_back({Token::Name, s.substr(i, j - i)});
            i = j;
        } else if (c == '<' && i + 1 < s.size() && s[i + 1] == '<') {
            tokens.push_back({Token::DictOpen, "<<"});
            i += 2;
        } else if (c == '>' && i + 1 < s.size() && s[i + 1] == '>') {
            tokens.push_back({Token::DictClose, ">>"});
            i += 2;
        } else if (c == '<') {
            const std::size_t j = s.find('>', i);
            tokens.push_back({Token::Hex, s.substr(i + 1, j - i - 1)});
            i = j + 1;
        } else if (c == '[' || c == ']') {
            tokens.push_back({c == '[' ? Token::ArrayOpen : Token::ArrayClose, std::string(1, c)});
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '+') {
            std::size_t j = i + 1;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                ++j;
            Token t{Token::Number, s.substr(i, j - i)};
            // A lone sign such as "-" still becomes a Number, with strtod giving 0.
            t.number = std::strtod(t.text.c_str(), nullptr);
            tokens.push_back(t);
            i = j;
        } else {
            std::size_t j = i;
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && std::string("/[]<>()").find(s[j]) == std::string::npos)
                ++j;
            // Makes progress on a delimiter that starts no other token, such as ")" or a single
            // ">".
            if (j == i)
                ++j;
            tokens.push_back({Token::Op, s.substr(i, j - i)});
            i = j;
        }
    }
    return tokens;
}

// "/Key << /A 1 0 R /B 2 0 R >>" -> {A: 1, B: 2}
std::map<std::string, int> SubDictionaryRefs(const std::string& dictionary, const std::string& key)
{
    std::map<std::string, int> refs;
    // Needs exactly one space between the key and "<<"; reading stops at the first ">>", so a
    // nested dictionary cuts the list short.
    const std::size_t at = dictionary.find("/" + key + " <<");
    if (at == std::string::npos)
        return refs;
    const std::size_t start = dictionary.find("<<", at) + 2;
    const std::size_t end = dictionary.find(">>", start);
    const std::vector<Token> tokens = Tokenize(dictionary.substr(start, end - start));
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        // Only a name directly followed by a number counts, so the "0 R" after each reference is
        // skipped.
        if (tokens[i].kind == Token::Name && tokens[i + 1].kind == Token::Number)
            refs[tokens[i].text.substr(1)] = static_cast<int>(tokens[i + 1].number);
    }
    return refs;
}

int HexValue(const std::string& hex, std::size_t at, std::size_t count)
{
    // strtol gives 0 when the digits are not hex.
    return static_cast<int>(std::strtol(hex.substr(at, count).c_str(), nullptr, 16));
}

} // namespace

int PdfProbe::Reference(const std::string& dictionary, const std::string& key)
{
    // The space after the key keeps "/Font" from matching "/FontFile"; the first match wins.
    // "/Root 1 0 R" gives 1, and a missing key gives -1.
    const std::size_t at = dictionary.find("/" + key + " ");
    if (at == std::string::npos)
        return -1;
    return std::atoi(dictionary.c_str() + at + key.size() + 2);
}

bool PdfProbe::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string data = buffer.str();
    // Cleared first, so Load can run again on another file.
    objects_.clear();
    pages.clear();
    fontMaps.clear();
    std::size_t pos = 0;
    while (true) {
        // Only generation-0 objects whose header ends a line are found; the object number is read
        // back from the digits before the header.
        const std::size_t head = data.find(" 0 obj\n", pos);
        if (head == std::string::npos)
            break;
        std::size_t numberStart = head;
        while (numberStart > 0 && std::isdigit(static_cast<unsigned char>(data[numberStart - 1])))
            --numberStart;
        const int number = std::atoi(data.c_str() + numberStart);
        // 7 is the length of " 0 obj\n".
        const std::size_t bodyStart = head + 7;
        Object object;
        const std::size_t streamAt = data.find("\nstream\n", bodyStart);
        const std::size_t endAt = data.find("\nendobj\n", bodyStart);
        if (endAt == std::string::npos)
            return false;
        // A stream belongs to this object only if it starts before the object's endobj.
        if (streamAt != std::string::npos && streamAt < endAt) {
            object.dictionary = data.substr(bodyStart, streamAt - bodyStart);
            const int length = Reference(object.dictionary, "Length");
            // 8 skips "\nstream\n"; Length is read as a direct number from the dictionary.
            const std::string raw = data.substr(streamAt + 8, static_cast<std::size_t>(length));
            object.stream = object.dictionary.find("/FlateDecode") != std::string::npos ? Inflate(raw) : raw;
            object.hasStream = true;
            // The next search starts past the stream data, so stream bytes that look like endobj
            // do not end the object early.
            pos = data.find("\nendobj\n", streamAt + 8 + static_cast<std::size_t>(length)) + 8;
        } else {
            object.dictionary = data.substr(bodyStart, endAt - bodyStart);
            pos = endAt + 8;
        }
        objects_[number] = object;
    }
    // The last trailer in the file is used.
    const std::size_t trailerAt = data.rfind("trailer");
    if (trailerAt == std::string::npos)
        return false;
    trailer = data.substr(trailerAt);

    const int root = Reference(trailer, "Root");
    // Dictionary gives an empty text for an unknown number, so a missing Root or Pages ends in
    // Kids not being found and Load returning false.
    const int pagesObject = Reference(Dictionary(root), "Pages");
    const std::string pagesText = Dictionary(pagesObject);
    const std::size_t kids = pagesText.find("/Kids [");
    if (kids == std::string::npos)
        return false;
    const std::vector<Token> tokens = Tokenize(pagesText.substr(kids + 7, pagesText.find(']', kids) - kids - 7));
    // Kids are written as "N 0 R" triples, so every third token is a page object number.
    for (std::size_t i = 0; i < tokens.size(); i += 3)
        ReadPage(static_cast<int>(tokens[i].number));
    return true;
}

std::string PdfProbe::Dictionary(int object) const
{
    const auto found = objects_.find(object);
    return found == objects_.end() ? std::string() : found->second.dictionary;
}

std::string PdfProbe::Stream(int object) const
{
    const auto found = objects_.find(object);
    return found == objects_.end() ? std::string() : found->second.stream;
}

bool PdfProbe::HasStream(int object) const
{
    const auto found = objects_.find(object);
    return found != objects_.end() && found->second.hasStream;
}

std::vector<int> PdfProbe::Objects() const
{
    std::vector<int> numbers;
    for (const auto& entry : objects_)
        numbers.push_back(entry.first);
    return numbers;
}

void PdfProbe::ReadPage(int object)
{
    Page page;
    page.object = object;
    const std::string pageText = Dictionary(object);
    page.content = Stream(Reference(pageText, "Contents"));
    const std::string resources = Dictionary(Reference(pageText, "Resources"));
    page.fonts = SubDictionaryRefs(resources, "Font");
    page.images = SubDictionaryRefs(resources, "XObject");
    // fontMaps lives across pages, so each font object's map is built only once.
    for (const auto& [name, font] : page.fonts) {
        if (fontMaps.count(font))
            continue;
        const std::string cmap = Stream(Reference(Dictionary(font), "ToUnicode"));
        std::map<int, std::string>& map = fontMaps[font];
        const std::size_t range = cmap.find("beginbfrange");
        if (range == std::string::npos)
            continue;
        const std::vector<Token> tokens = Tokenize(cmap.substr(range + 12, cmap.find("endbfrange") - range - 12));
        // A single bfrange is read: its first token's two hex digits give the starting code, and
        // from index 3, past start, end and "[", each hex string gives the text of the next code.
        // "<20> <22> [<..> <..> <..>]" maps codes 0x20, 0x21 and 0x22.
        int code = HexValue(tokens.at(0).text, 0, 2);
        for (std::size_t i = 3; i < tokens.size() && tokens[i].kind == Token::Hex; ++i, ++code) {
            std::u16string units;
            // Every four hex digits make one UTF-16 unit, so surrogate pairs survive the
            // conversion to UTF-8.
            for (std::size_t k = 0; k + 4 <= tokens[i].text.size(); k += 4)
                units += static_cast<char16_t>(HexValue(tokens[i].text, k, 4));
            map[code] = base::Utf16ToUtf8(units);
        }
    }

    std::vector<double> stack;
    std::string fontName;
    double size = 0, x = 0, y = 0, lineWidth = 1;
    double cx = 0, cy = 0;
    bool bold = false;
    std::string fill = "0 0 0", stroke = "0 0 0";
    struct State {
        std::string fill, stroke;
        double lineWidth;
    };
    std::vector<State> saved;
    // cm replaces the matrix instead of multiplying it in, and Q does not restore it.
    double matrix[6] = {1, 0, 0, 1, 0, 0};
    std::vector<Segment> pending;
    std::vector<Rect> pendingRects;
    for (const Token& t : Tokenize(page.content)) {
        if (t.kind == Token::Number) {
            stack.push_back(t.number);
            continue;
        }
        // Every name operand is taken as the font name; Do reads its image name from the same
        // variable.
        if (t.kind == Token::Name) {
            fontName = t.text;
            continue;
        }
        // Each hex string is one run drawn with the current state. Its width is estimated:
        // printable ASCII and halfwidth katakana take half the font size, every other character
        // the whole size; at size 10, one half-width and one full-width character give 15. x moves
        // by that width so the next run starts where this one ends, which Page::Text relies on.
        if (t.kind == Token::Hex) {
            TextRun run;
            run.x = x;
            run.y = y;
            run.size = size;
            run.font = fontName;
            run.bold = bold;
            run.fill = fill;
            // An unknown font name looks up font 0, whose map is empty, so each code shows as "?".
            const std::map<int, std::string>& map = fontMaps[page.fonts[fontName.substr(1)]];
            for (std::size_t k = 0; k + 2 <= t.text.size(); k += 2) {
                const auto found = map.find(HexValue(t.text, k, 2));
                const std::string ch = found == map.end() ? "?" : found->second;
                run.text += ch;
                const std::u16string u = base::Utf8ToUtf16(ch);
                const char16_t c = u.empty() ? u'?' : u[0];
                const bool half = (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
                run.width += (half ? 500 : 1000) * size / 1000.0;
            }
            page.runs.push_back(run);
            x += run.width;
            continue;
        }
        const std::string& op = t.text;
        if (op == "BT") {
            bold = false;
        } else if (op == "Tf" && !stack.empty()) {
            size = stack.back();
        } else if (op == "Td" && stack.size() >= 2) {
            // Td is taken as an absolute position, not an offset from the line start.
            x = stack[stack.size() - 2];
            y = stack.back();
        } else if (op == "Tr" && !stack.empty()) {
            // Render mode 2 (fill, then stroke) is read as bold.
            bold = stack.back() == 2;
        } else if ((op == "rg" || op == "RG") && stack.size() >= 3) {
            std::ostringstream c;
            c << stack[stack.size() - 3] << " " << stack[stack.size() - 2] << " " << stack.back();
            (op == "rg" ? fill : stroke) = c.str();
        } else if (op == "w" && !stack.empty()) {
            lineWidth = stack.back();
        } else if (op == "q") {
            // q and Q save and restore only the colours and line width.
            saved.push_back({fill, stroke, lineWidth});
        } else if (op == "Q" && !saved.empty()) {
            fill = saved.back().fill;
            stroke = saved.back().stroke;
            lineWidth = saved.back().lineWidth;
            saved.pop_back();
        } else if (op == "cm" && stack.size() >= 6) {
            for (int k = 0; k < 6; ++k)
                matrix[k] = stack[stack.size() - 6 + static_cast<std::size_t>(k)];
        } else if (op == "Do") {
            // Records the name with the translation and the horizontal and vertical scale of the
            // last cm.
            page.imageUses.push_back({fontName, matrix[4], matrix[5], matrix[0], matrix[3]});
        } else if (op == "m" && stack.size() >= 2) {
            cx = stack[stack.size() - 2];
            cy = stack.back();
        } else if (op == "l" && stack.size() >= 2) {
            // A segment runs from the current point; its stroke and width are replaced by the
            // state in force at S.
            pending.push_back({cx, cy, stack[stack.size() - 2], stack.back(), stroke, lineWidth});
            cx = stack[stack.size() - 2];
            cy = stack.back();
        } else if (op == "re" && stack.size() >= 4) {
            pendingRects.push_back({stack[stack.size() - 4], stack[stack.size() - 3], stack[stack.size() - 2], stack.back()});
        } else if (op == "S") {
            for (Segment& s : pending) {
                s.stroke = stroke;
                s.width = lineWidth;
                page.segments.push_back(s);
            }
            for (const Rect& r : pendingRects)
                page.rects.push_back(r);
            pending.clear();
            pendingRects.clear();
        }
        // Operands are dropped after every operator, whether it used them or not.
        stack.clear();
    }
    pages.push_back(page);
}

std::string PdfProbe::Page::Text() const
{
    // A line split over font objects is shown as several runs that follow one another.
    std::string text;
    // Runs join when they share a baseline within 0.001 and the next starts at the previous run's
    // estimated end: after a run at x 100 with width 15, a run at 115 joins it while one at 120
    // starts a new line. Every line ends with a newline; a page without runs gives "".
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextRun& run = runs[i];
        const bool continues = i > 0 && std::fabs(run.y - runs[i - 1].y) < 0.001 &&
                               std::fabs(run.x - (runs[i - 1].x + runs[i - 1].width)) < 0.001;
        if (i > 0 && !continues)
            text += "\n";
        text += run.text;
    }
    if (!runs.empty())
        text += "\n";
    return text;
}

std::vector<PdfProbe::TextRun> PdfProbe::Page::Find(const std::string& needle) const
{
    std::vector<TextRun> found;
    for (const TextRun& run : runs) {
        // Matches within a single run only, never text split across runs.
        if (run.text.find(needle) != std::string::npos)
            found.push_back(run);
    }
    return found;
}

// Gives -1 if the program does not start within 10 s or does not exit normally, otherwise its exit
// code after waiting up to 60 s; standard output is stored in out when out is given.
int RunTool(const std::string& program, const std::vector<std::string>& arguments, std::string* out)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(program), list);
    if (!process.waitForStarted(10000))
        return -1;
    process.waitForFinished(60000);
    if (out)
        *out = process.readAllStandardOutput().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::vector<WordBox> WordBoxes(const std::string& path)
{
    std::string out;
    // -bbox writes an HTML list of page and word tags with their boxes, and "-" sends it to
    // standard output; any failure gives no words.
    if (RunTool("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"}, &out) != 0)
        return {};
    std::vector<WordBox> words;
    int page = 0;
    // A missing attribute reads as 0.
    auto attribute = [](const std::string& tag, const char* name) {
        const std::size_t at = tag.find(std::string(name) + "=\"");
        return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + std::strlen(name) + 2));
    };
    for (std::size_t at = 0; (at = out.find('<', at)) != std::string::npos;) {
        const std::size_t end = out.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string tag = out.substr(at, end - at + 1);
        if (tag.rfind("<page ", 0) == 0) {
            // Pages are counted from 1 as their tags appear.
            ++page;
        } else if (tag.rfind("<word ", 0) == 0) {
            const std::size_t close = out.find("</word>", end);
            if (close == std::string::npos)
                break;
            words.push_back({page, attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "xMax"),
                             attribute(tag, "yMax"), out.substr(end + 1, close - end - 1)});
        }
        // A word's closing tag is found by the next search and skipped, being neither a page nor a
        // word tag.
        at = end + 1;
    }
    return words;
}
