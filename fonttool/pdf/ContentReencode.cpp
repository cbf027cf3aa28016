/*
 * Rewrites the strings that content streams show in replaced fonts, giving each single-byte code
 * the UTF-16BE text its CodeMap holds. ContentScanner reads one stream in a single pass, follows
 * the current font through Tf, q and Q, gathers operands until each operator, and splices
 * re-encoded strings into an output while every other byte is copied as it was; anything it cannot
 * read throws LogicError. PageRewriter works over the document: ProcessPage reads each resource
 * dictionary's font names once and points them at the new font, and Note queues each distinct
 * stream once with every font table it is drawn with. Finish then reads and re-encodes the queued
 * streams on up to four threads within a byte budget, and CheckSharing compares reference counts
 * with the uses that were seen, so the calls go ProcessPage for every page, then Finish, then
 * CheckSharing.
 */
#include "fonttool/pdf/ContentReencode.h"

#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/StreamCodec.h"
#include "fonttool/pdf/StringCodec.h"

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace corvelle {

namespace {

// Byte classes of content streams; NUL counts as white space there.
enum : unsigned char { kWhite = 1, kDelimiter = 2 };

// Each byte gets exactly one class, so white and delimiter never overlap and class 0 marks a
// regular byte: '/' gives kDelimiter, NUL gives kWhite, 'a' gives 0.
constexpr std::array<unsigned char, 256> MakeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (const int c : {0, 9, 10, 12, 13, 32})
        classes[static_cast<std::size_t>(c)] = kWhite;
    for (const char c : std::string_view("%()/<>[]{}"))
        classes[static_cast<unsigned char>(c)] = kDelimiter;
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

bool IsContentWhite(unsigned char c)
{
    return kClasses[c] == kWhite;
}

bool IsContentDelimiter(unsigned char c)
{
    return kClasses[c] == kDelimiter;
}

bool IsRegularByte(unsigned char c)
{
    return kClasses[c] == 0;
}

// Takes an optional sign, then digits with at most one point, and needs at least one digit: "-.5"
// and "12." pass, while "+", "." and "1.2.3" fail.
bool IsNumberToken(std::string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (IsDigit(static_cast<unsigned char>(t[i])))
            digit = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// -1 marks a byte that is no hex digit, so DecodeName keeps such a '#' sequence as written.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void Unreadable(std::string_view what)
{
    throw PDF::LogicError("Content stream cannot be re-encoded: " + std::string(what) + ".");
}

enum class Kind { literal, hex, name, number, array, dictionary, other };

// begin and end are byte offsets into the stream, with end one past the token's last byte, so the
// splice in Show can copy around the token exactly.
struct Token {
    Kind kind;
    std::size_t begin;
    std::size_t end;
};

// An array or dictionary is a single operand spanning its outermost brackets.
struct Operand {
    Token token;
    std::vector<Token> strings; // for an array: the strings directly inside it
};

// unset holds before any Tf, named after a Tf whose font operand is a name, and unknown after a Tf
// whose font cannot be read; Show handles each of the three differently.
struct FontState {
    enum { unset, named, unknown } state = unset;
    std::string name;
};

class ContentScanner {
public:
    ContentScanner(std::string_view text, const FontNameTable& fonts) : text_(text), fonts_(fonts) {}

    // out_ is only built once a string is replaced: copied_ marks how far text_ has been carried
    // over, so a stream with no replaced string comes back as the input itself with changed false.
    std::string Run(bool& changed)
    {
        const std::size_t n = text_.size();
        std::size_t p = 0;
        while (p < n) {
            const auto c = static_cast<unsigned char>(text_[p]);
            if (IsContentWhite(c)) {
                ++p;
            } else if (c == '%') {
                // A comment runs to the end of the line; the line-end byte is then skipped as
                // white.
                while (p < n && text_[p] != '\r' && text_[p] != '\n')
                    ++p;
            } else if (c == '(') {
                const std::size_t end = LiteralEnd(p);
                Add({Kind::literal, p, end});
                p = end;
            } else if (c == '<' && p + 1 < n && text_[p + 1] == '<') {
                Open('<', Kind::dictionary, p);
                p += 2;
            } else if (c == '<') {
                const std::size_t end = HexEnd(p);
                Add({Kind::hex, p, end});
                p = end;
            } else if (c == '>') {
                // Only ">>" is valid here; the end passed to Close lies past both bytes, so the
                // dictionary's span includes them.
                if (p + 1 >= n || text_[p + 1] != '>')
                    Unreadable("stray '>'");
                p += 2;
                Close('<', p);
            } else if (c == '[') {
                Open('[', Kind::array, p);
                ++p;
            } else if (c == ']') {
                ++p;
                Close('[', p);
            } else if (c == '/') {
                std::size_t end = p + 1;
                while (end < n && IsRegularByte(static_cast<unsigned char>(text_[end])))
                    ++end;
                Add({Kind::name, p, end});
                p = end;
            } else if (IsContentDelimiter(c)) {
                Unreadable("unexpected delimiter");
            } else {
                std::size_t end = p;
                while (end < n && IsRegularByte(static_cast<unsigned char>(text_[end])))
                    ++end;
                const std::string_view word = text_.substr(p, end - p);
                // true, false and null are only ever operands, never shown, so they are grouped
                // with numbers.
                if (IsNumberToken(word) || word == "true" || word == "false" || word == "null") {
                    Add({Kind::number, p, end});
                    p = end;
                } else if (!nesting_.empty()) {
                    Unreadable("operator inside an array or dictionary");
                } else if (word == "ID") {
                    p = SkipInlineImage(end);
                    operands_.clear();
                } else {
                    Operator(word);
                    operands_.clear();
                    p = end;
                }
            }
        }
        if (!nesting_.empty())
            Unreadable("unclosed array or dictionary");
        changed = copied_ > 0;
        if (copied_ == 0)
            return std::string(text_);
        out_.append(text_.substr(copied_));
        return std::move(out_);
    }

private:
    // depth counts unescaped parentheses, starting from the opening '(' at p; a backslash consumes
    // the next byte, and a CR LF or LF CR pair after it, so "\)" never closes the string. For
    // "(a(b)c)" it returns the offset just past the last ')'.
    std::size_t LiteralEnd(std::size_t p) const
    {
        const std::size_t n = text_.size();
        int depth = 0;
        while (p < n) {
            const char b = text_[p++];
            if (b == '\\') {
                if (p >= n)
                    break;
                const char e = text_[p++];
                if (p < n && ((e == '\r' && text_[p] == '\n') || (e == '\n' && text_[p] == '\r')))
                    ++p;
            } else if (b == '(') {
                ++depth;
            } else if (b == ')' && --depth == 0) {
                return p;
            }
        }
        Unreadable("unterminated string");
    }

    // Hex digits and white bytes are allowed up to the first '>'; the result lies one past it.
    std::size_t HexEnd(std::size_t p) const
    {
        const std::size_t n = text_.size();
        for (++p; p < n; ++p) {
            const auto b = static_cast<unsigned char>(text_[p]);
            if (b == '>')
                return p + 1;
            if (!IsHexDigit(b) && !IsWhite(b))
                Unreadable("bad hexadecimal string");
        }
        Unreadable("unterminated hexadecimal string");
    }

    // Inline image data runs from the byte after "ID" and one white byte to
    // an "EI" between white bytes.
    std::size_t SkipInlineImage(std::size_t p) const
    {
        const std::size_t n = text_.size();
        if (p < n && IsContentWhite(static_cast<unsigned char>(text_[p])))
            ++p;
        // An "EI" counts only with a white byte or the start of the data before it and a
        // non-regular byte or the end after it, so "EI" inside data such as "xEIy" is passed over.
        for (std::size_t q = text_.find("EI", p); q != std::string_view::npos; q = text_.find("EI", q + 1)) {
            const bool before = q == p || IsContentWhite(static_cast<unsigned char>(text_[q - 1]));
            const bool after = q + 2 >= n || !IsRegularByte(static_cast<unsigned char>(text_[q + 2]));
            if (before && after)
                return q + 2;
        }
        Unreadable("inline image without end");
    }

    // Only the outermost bracket starts composite_; inner brackets are just pushed, up to
    // kMaxNesting levels.
    void Open(char bracket, Kind kind, std::size_t p)
    {
        if (nesting_.size() >= static_cast<std::size_t>(kMaxNesting))
            Unreadable("nesting too deep");
        if (nesting_.empty())
            composite_ = {{kind, p, p}, {}};
        nesting_.push_back(bracket);
    }

    // The bracket must match the last one opened; closing the outermost one completes composite_
    // and turns it into a single operand.
    void Close(char bracket, std::size_t end)
    {
        if (nesting_.empty() || nesting_.back() != bracket)
            Unreadable("unbalanced array or dictionary");
        nesting_.pop_back();
        if (nesting_.empty()) {
            composite_.token.end = end;
            operands_.push_back(std::move(composite_));
        }
    }

    // Tokens at the top level become operands; inside a composite only strings directly inside a
    // top-level array are kept, for TJ, and every other inner token is dropped.
    void Add(const Token& token)
    {
        if (nesting_.empty())
            operands_.push_back({token, {}});
        else if (nesting_.size() == 1 && nesting_.front() == '[' &&
                 (token.kind == Kind::literal || token.kind == Kind::hex))
            composite_.strings.push_back(token);
    }

    static bool IsString(const Operand& o)
    {
        return o.token.kind == Kind::literal || o.token.kind == Kind::hex;
    }

    // Tf takes its font from the operand before the last, as in "/F1 9 Tf", which names "/F1". q
    // saves the font state and Q restores it, and a Q with nothing saved leaves it as it is. Tj, '
    // and " show their last operand, TJ the strings of its array; any other operator changes
    // nothing here.
    void Operator(std::string_view op)
    {
        if (op == "Tf") {
            const std::size_t count = operands_.size();
            if (count >= 2 && operands_[count - 2].token.kind == Kind::name) {
                const Token& name = operands_[count - 2].token;
                font_.state = FontState::named;
                // Names are compared after decoding, so "/F#32" in the stream matches the table
                // key "/F2".
                font_.name = DecodeName(text_.substr(name.begin, name.end - name.begin));
            } else {
                font_.state = FontState::unknown;
                font_.name.clear();
            }
        } else if (op == "q") {
            saved_.push_back(font_);
        } else if (op == "Q") {
            if (!saved_.empty()) {
                font_ = std::move(saved_.back());
                saved_.pop_back();
            }
        } else if (op == "Tj" || op == "'" || op == "\"") {
            if (!operands_.empty() && IsString(operands_.back()))
                Show(operands_.back().token);
        } else if (op == "TJ") {
            if (!operands_.empty() && operands_.back().token.kind == Kind::array) {
                for (const Token& string : operands_.back().strings)
                    Show(string);
            }
        }
    }

    // Text shown before any Tf is left alone. An unknown font throws, since its strings might need
    // re-encoding, and a font not in the table keeps its strings. Otherwise the bytes since
    // copied_ are copied over, then the re-encoded token, and copied_ moves past it.
    void Show(const Token& token)
    {
        if (font_.state == FontState::unset)
            return;
        if (font_.state == FontState::unknown)
            Unreadable("text shown in a font that cannot be told");
        const auto found = fonts_.find(font_.name);
        if (found == fonts_.end())
            return;
        out_.append(text_.substr(copied_, token.begin - copied_));
        AppendReencoded(out_, text_.substr(token.begin, token.end - token.begin), token.kind == Kind::hex,
                        *found->second);
        copied_ = token.end;
        // This bounds the output's growth, since re-encoding turns each code into one or more
        // bytes of text.
        if (out_.size() > MaxInflatedBytes())
            Unreadable("rewritten content too large");
    }

    std::string_view text_;
    const FontNameTable& fonts_;
    std::string out_;
    std::size_t copied_ = 0;
    std::vector<char> nesting_;
    Operand composite_{{Kind::other, 0, 0}, {}};
    std::vector<Operand> operands_;
    FontState font_;
    std::vector<FontState> saved_;
};

} // namespace

// "#" with two hex digits becomes that byte and other bytes are copied as they are: "/F#32" gives
// "/F2", while "/F#3" and "/F#zz" stay unchanged.
std::string DecodeName(std::string_view token)
{
    std::string out;
    out.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '#' && i + 2 < token.size()) {
            const int high = HexValue(token[i + 1]);
            const int low = HexValue(token[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += token[i];
    }
    return out;
}

// The string is first decoded to its raw codes, then each code is replaced by its text, and a code
// absent from the map throws.
void AppendReencoded(std::string& out, std::string_view token, bool hex, const CodeMap& map)
{
    // Scratch buffers, one set per thread, reused from string to string.
    thread_local std::string codes;
    thread_local std::string mapped;
    thread_local std::string text;
    if (hex)
        DecodeHexTo(codes, token);
    else
        DecodeLiteralTo(codes, token);

    // Each code becomes its text; the report texts may carry the HTML
    // entity "&nbsp;", which becomes one space.
    static constexpr char kEntity[] = {0, '&', 0, 'n', 0, 'b', 0, 's', 0, 'p', 0, ';'};
    // The entity is 12 bytes, "&nbsp;" as six UTF-16BE units.
    const std::string_view entity(kEntity, sizeof kEntity);
    mapped.clear();
    for (const char code : codes) {
        const auto c = static_cast<unsigned char>(code);
        if (!map.present[c])
            throw PDF::LogicError("Character code without /ToUnicode entry.");
        mapped += map.text[c];
    }
    text.clear();
    std::size_t i = 0;
    // The scan steps two bytes at a time, so the entity is only matched at a unit boundary and a
    // match becomes the single unit for a space.
    while (i < mapped.size()) {
        if (mapped.size() - i >= entity.size() && std::string_view(mapped).substr(i, entity.size()) == entity) {
            text += '\0';
            text += ' ';
            i += entity.size();
        } else {
            text.append(mapped, i, 2);
            i += 2;
        }
    }

    // The result keeps the token's own form, hex or literal.
    if (hex)
        AppendHex(out, text);
    else
        AppendLiteral(out, text);
}

std::string ReencodeText(std::string_view token, bool hex, const CodeMap& map)
{
    std::string out;
    AppendReencoded(out, token, hex, map);
    return out;
}

std::string ReencodeContent(std::string_view content, const FontNameTable& fonts, bool& changed)
{
    return ContentScanner(content, fonts).Run(changed);
}

// contentBudget limits the total bytes read, counted once for each font table a stream is drawn
// with, and Read spends it.
PageRewriter::PageRewriter(const FontMaps& fonts, std::shared_ptr<PDF::Item> newFont, std::uint64_t contentBudget)
    : fonts_(fonts), newFont_(std::move(newFont)), contentBudget_(contentBudget)
{
}

namespace {

// What a value stands for: the body of the object it refers to, or the value
// itself; nothing for a reference to an object that was not read.
const PDF::Item* Direct(const PDF::Item& value)
{
    // A reference whose target is missing, is no object, or has no body gives nullptr, so callers
    // skip it.
    if (value.type != PDF::Type::refer)
        return &value;
    if (!value.target || value.target->type != PDF::Type::object || value.target->items.empty())
        return nullptr;
    return &value.target->items.front();
}

const PDF::Item* DirectEntry(const PDF::Item& dictionary, std::string_view key)
{
    return dictionary.Has(key) ? Direct(dictionary.Get(key)) : nullptr;
}

} // namespace

// /Resources and /Contents must be references. resources_ is keyed by the dictionary's object, so
// only the first page using a dictionary reads its /Font entries, records each replaced font under
// its decoded name and retargets that entry at newFont_; later pages reuse the table read there.
void PageRewriter::ProcessPage(PDF::Item& page)
{
    std::shared_ptr<PDF::Item> resourcesObject = page.Get("/Resources").AsRefer();
    PDF::Item& resourcesBody = resourcesObject->AsObject();
    std::shared_ptr<PDF::Item> contentsObject = page.Get("/Contents").AsRefer();

    // Pages may share one resource dictionary: its font names are read
    // before the first of them points the entries at the new font.
    auto [res, firstUse] = resources_.try_emplace(resourcesObject.get());
    Resources& resources = res->second;
    if (firstUse) {
        resources.object = resourcesObject;
        FontNameTable fonts;
        for (auto& [key, value] : resourcesBody.Get("/Font").AsDictionary()) {
            if (value.type != PDF::Type::refer || !value.target)
                continue;
            const auto font = fonts_.find(value.target);
            if (font == fonts_.end())
                continue;
            fonts.emplace(DecodeName(key), &font->second);
            value.target = newFont_;
        }
        // tables_ is a set, so equal tables share one pointer; Note and Run then tell tables apart
        // by that pointer alone.
        resources.fonts = &*tables_.insert(std::move(fonts)).first;
        // Readers draw a form or tiling pattern without resources of its own
        // with those of the page.
        if (!resources.fonts->empty()) {
            for (const char* kind : {"/XObject", "/Pattern"}) {
                const PDF::Item* named = DirectEntry(resourcesBody, kind);
                if (named && named->type == PDF::Type::dictionary) {
                    for (const auto& [name, value] : named->dict)
                        NoteWithoutResources(value, resources.fonts);
                }
            }
        }
    }
    // pageRefs counts the pages naming this dictionary; CheckSharing compares it with the
    // dictionary's holders.
    ++resources.pageRefs;

    // The page's own contents are always noted as a page stream, even with no replaced font.
    Note(contentsObject, resources.fonts, true);

    // So are the appearances of the page's annotations.
    const PDF::Item* annots = resources.fonts->empty() ? nullptr : DirectEntry(page, "/Annots");
    if (!annots || annots->type != PDF::Type::array)
        return;
    // One walk is kept for each annotation array and font table, so an array shared by several
    // pages is walked only once; walk.pages counts those pages for CheckSharing.
    AnnotationWalk& walk = annotationWalks_[annots][resources.fonts];
    if (walk.pages++ > 0)
        return;
    const auto note = [this, &walk, &resources](const PDF::Item& value) {
        if (const Contents* noted = NoteWithoutResources(value, resources.fonts))
            walk.noted.push_back(noted);
    };
    for (const PDF::Item& entry : annots->items) {
        const PDF::Item* annot = Direct(entry);
        const PDF::Item* appearances = annot ? DirectEntry(*annot, "/AP") : nullptr;
        if (!appearances || appearances->type != PDF::Type::dictionary)
            continue;
        for (const auto& [key, appearance] : appearances->dict) {
            // A stream, or a dictionary of streams by appearance state.
            const PDF::Item* states = Direct(appearance);
            if (states && states->type == PDF::Type::dictionary) {
                for (const auto& [state, value] : states->dict)
                    note(value);
            } else {
                note(appearance);
            }
        }
    }
}

// Only a reference to a stream without /Resources of its own is noted; a stream whose /Subtype is
// not /Form is skipped, and anything else gives nullptr.
const PageRewriter::Contents* PageRewriter::NoteWithoutResources(const PDF::Item& value, const FontNameTable* fonts)
{
    const PDF::Item* body = value.type == PDF::Type::refer ? Direct(value) : nullptr;
    if (!body || body->type != PDF::Type::stream || body->Has("/Resources"))
        return nullptr;
    if (body->Has("/Subtype") && !body->Get("/Subtype").IsName("/Form"))
        return nullptr; // an image
    return &Note(value.target, fonts, false);
}

// A stream drawn from several places is rewritten once.
PageRewriter::Contents& PageRewriter::Note(const std::shared_ptr<PDF::Item>& object, const FontNameTable* fonts,
                                           bool page)
{
    // refs counts every use, page stays true once any use is a page's contents, and fonts gains
    // each distinct table pointer; the job is queued only on the first use, so a shared stream is
    // read and rewritten once.
    auto [found, first] = contents_.try_emplace(object.get());
    Contents& contents = found->second;
    ++contents.refs;
    contents.page = contents.page || page;
    if (std::find(contents.fonts.begin(), contents.fonts.end(), fonts) == contents.fonts.end())
        contents.fonts.push_back(fonts);
    if (first) {
        contents.object = object;
        jobs_.push_back({&object->AsObject(), &contents, nullptr, false, {}});
    }
    return contents;
}

// Entries are ordered by name and then by CodeMap pointer, so two tables compare equal only when
// the same names lead to the same maps.
bool PageRewriter::TableOrder::operator()(const FontNameTable& a, const FontNameTable& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : std::less<const CodeMap*>()(x.second, y.second);
    });
}

// A stream that is no page's contents and has no /Filter is taken as it is; others are decoded
// within the budget. The cost is its size times its number of tables: a 1000-byte stream drawn
// with two tables takes 2000. Only going over budget returns false, which stops Finish from taking
// more jobs; any other error is stored and true is returned.
bool PageRewriter::Read(Job& job)
{
    static constexpr const char* kOverBudget = "Content streams take more rewriting than the file can hold.";
    try {
        PDF::Item& stream = *job.stream;
        job.stored = !job.contents->page && !stream.Has("/Filter");
        if (job.stored) {
            job.text = stream.text;
        } else {
            std::optional<std::string> decoded = stream.DecodeStreamWithin(contentBudget_);
            if (!decoded)
                throw RewriteOverBudget(kOverBudget);
            job.text = std::move(*decoded);
        }
        // Each table of fonts the stream is drawn with reads all of it.
        const std::uint64_t work = job.text.size() * job.contents->fonts.size();
        if (work > contentBudget_)
            throw RewriteOverBudget(kOverBudget);
        contentBudget_ -= work;
    } catch (const RewriteOverBudget&) {
        job.error = std::current_exception();
        return false;
    } catch (...) {
        job.error = std::current_exception();
    }
    return true;
}

void PageRewriter::Run(Job& job)
{
    try {
        PDF::Item& stream = *job.stream;
        Contents& contents = *job.contents;
        // Moving the text out of the job releases its bytes when Run returns, while the other
        // workers are still busy.
        const std::string text = std::move(job.text);
        std::string rewritten;
        // Every table must give the same bytes as the first one, and an empty table leaves the
        // text as it is.
        for (std::size_t i = 0; i < contents.fonts.size(); ++i) {
            bool changed = false;
            std::string result = contents.fonts[i]->empty() ? text : ReencodeContent(text, *contents.fonts[i], changed);
            if (i == 0) {
                rewritten = std::move(result);
                contents.changed = changed;
            } else if (result != rewritten) {
                throw PDF::LogicError("A content stream is drawn with fonts that rewrite it differently.");
            }
        }
        // A stream that is no page's contents and was not changed keeps its data; a page's
        // contents are always set anew.
        if (!contents.page && !contents.changed)
            return;
        stream.SetStreamData(rewritten);
        // A stream that was read without a filter is given /FlateDecode after the new data is set.
        if (job.stored) {
            PDF::Item filter(stream.owner);
            filter.Load(PDF::Type::name, "/FlateDecode");
            stream.dict.insert_or_assign("/Filter", std::move(filter));
        }
    } catch (...) {
        job.error = std::current_exception();
    }
}

void PageRewriter::Finish()
{
    // Compression takes most of the time; the streams are distinct items, so
    // they can be worked on side by side. They are taken and read from their
    // streams one at a time in page order, so that the first one past the
    // budget is the same on every run; none after it is rewritten.
    std::mutex taking;
    std::size_t next = 0;
    bool over = false;
    // Each worker takes the next index and reads that job under the lock, so reads follow queue
    // order; the re-encoding runs outside the lock. Once a read goes over budget no further job is
    // taken, and jobs already taken still finish.
    auto work = [&] {
        for (;;) {
            std::size_t i = 0;
            {
                const std::lock_guard<std::mutex> lock(taking);
                if (over || next == jobs_.size())
                    return;
                i = next++;
                over = !Read(jobs_[i]);
            }
            if (!jobs_[i].error)
                Run(jobs_[i]);
        }
    };
    // At most four at a time, which bounds the memory a hostile file can
    // take with streams that inflate to the limit.
    const std::size_t wanted = std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 4,
                                                      jobs_.size() / 4 + 1});
    std::vector<std::thread> helpers;
    // With six jobs, six / 4 + 1 gives two threads at most: this one and a single helper.
    for (std::size_t i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer helpers then
        }
    }
    // This thread works as well, so the jobs run even when no helper could be started.
    work();
    for (std::thread& helper : helpers)
        helper.join();
    // The first failed job in queue order is rethrown, a job over budget included.
    for (const Job& job : jobs_) {
        if (job.error)
            std::rethrow_exception(job.error);
    }
    jobs_.clear();
}

void PageRewriter::CheckSharing(const PageTree& tree) const
{
    // A "/Pages" node's own resources serve only pages without their own,
    // and every page walked has its own.
    std::unordered_map<const PDF::Item*, long> inherited;
    // Counted only when the tree is complete, since otherwise not every node holding the
    // dictionary is known.
    if (tree.complete) {
        for (const auto& node : tree.nodes) {
            const PDF::Item& body = node->AsObject();
            if (body.Has("/Resources") && body.Get("/Resources").type == PDF::Type::refer &&
                body.Get("/Resources").target)
                ++inherited[body.Get("/Resources").target.get()];
        }
    }
    // Holders beyond the document's own list and this rewriter's entry.
    for (const auto& [key, resources] : resources_) {
        if (resources.fonts->empty())
            continue;
        // A dictionary named by two pages and by nothing else has a use count of 4, so others is 2
        // and known is 2; a form naming it as well would make others 3 and throw.
        const long others = resources.object.use_count() - 2;
        const auto node = inherited.find(key);
        const long known = resources.pageRefs + (node == inherited.end() ? 0 : node->second);
        if (others > known)
            throw PDF::LogicError("Replaced fonts are used from a shared resource dictionary.");
    }
    // A stream the annotations of several pages lead to counts for each page.
    std::unordered_map<const Contents*, long> repeated;
    for (const auto& [annots, walks] : annotationWalks_) {
        for (const auto& [fonts, walk] : walks) {
            for (const Contents* noted : walk.noted)
                repeated[noted] += walk.pages - 1;
        }
    }
    // Only changed streams are checked; an annotation stream noted once on behalf of three pages
    // counts 1 plus 2 uses.
    for (const auto& [key, contents] : contents_) {
        const auto again = repeated.find(&contents);
        const long refs = contents.refs + (again == repeated.end() ? 0 : again->second);
        if (contents.changed && contents.object.use_count() - 2 > refs)
            throw PDF::LogicError("A rewritten content stream is used elsewhere.");
    }
}

} // namespace corvelle
