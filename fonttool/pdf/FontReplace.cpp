/*
 * Replaces qualifying single-byte fonts across a document's pages with one appended CID-keyed
 * font. ReplaceFonts appends the new font, walks the page tree and examines each font of each
 * distinct resource dictionary once through MapReader. MapReader reads each shared ToUnicode map
 * once and charges its decoded size against a budget taken from the file's size. Fonts that fail
 * the checks are skipped with a diagnostic, and the collected maps then drive PageRewriter over
 * every page, followed by Finish and CheckSharing in that order. Unreadable objects and spent
 * budgets end the run with 3, and other syntax or logic errors end it with 0.
 */
#include "fonttool/pdf/FontReplace.h"

#include "fonttool/pdf/Diagnostics.h"
#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/PageTree.h"
#include "fonttool/pdf/StreamCodec.h"
#include "platform/base/NumberFormat.h"

#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace corvelle {

namespace {

// Gives the first byte of a bound of the bfrange; an empty item throws LogicError, so the whole
// font fails rather than mapping an invented code.
unsigned char FirstCode(const PDF::Item& item)
{
    const std::string bytes = item.GetBinary();
    if (bytes.empty())
        throw PDF::LogicError("Bad map in /ToUnicode");
    return static_cast<unsigned char>(bytes.front());
}

// An object the cross-reference data lists but that could not be read: part
// of the document is unknown, which says nothing of whether a font
// qualifies.
struct Unreadable {};

// Only a reference whose target is marked as failed to load raises Unreadable; any other item
// resolves as usual, and ReplaceFonts turns Unreadable into 3.
PDF::Item& ResolveRead(const PDF::Item& reference)
{
    if (reference.type == PDF::Type::refer && reference.target && reference.target->failedToLoad)
        throw Unreadable{};
    return reference.Resolve();
}

} // namespace

std::shared_ptr<PDF::Item> AppendCidFont(PDF& pdf)
{
    // The new objects take the numbers n+1 to n+3, and the guard keeps n+3 within int32. For
    // example, maxNumber 41 gives the Type0 font 42, its CID font 43 and the descriptor 44, and
    // each text names the next by those numbers.
    const std::int32_t n = pdf.maxNumber;
    if (n < 0 || n > std::numeric_limits<std::int32_t>::max() - 3)
        throw PDF::LogicError("No object number left for the new font.");
    std::string widths;
    for (int i = 0; i < 95; ++i)
        widths += "500 ";
    const std::string texts[3] = {
        "<</Type/Font/Subtype/Type0/BaseFont/MS-Gothic-UniJIS-UTF16-H/Encoding/UniJIS-UTF16-H/DescendantFonts[" +
            base::FormatInt(n + 2) + " 0 R]>>endobj",
        "<</Type/Font/Subtype/CIDFontType0/BaseFont/MS-Gothic/CIDSystemInfo<</Registry(Adobe)/Ordering(Japan1)"
        "/Supplement 2>>/FontDescriptor " +
            base::FormatInt(n + 3) + " 0 R/W [1 [" + widths + "] 231 325 500 631 [ 500 ] 326 389 500]>>endobj",
        "<</Type/FontDescriptor/FontName/MS-Gothic/Flags 6/FontBBox[0 -200 1000 900]/ItalicAngle 0/Ascent 800"
        "/Descent -200/CapHeight 800/StemV 60>>endobj",
    };
    for (int k = 1; k <= 3; ++k) {
        // The texts hold only the dictionary and endobj, so the number is set here; a parse
        // failure raises SyntaxError, which ReplaceFonts reports and answers with 0.
        const std::shared_ptr<PDF::Item> object = pdf.GetObject(n + k);
        object->number = n + k;
        Input in(texts[k - 1]);
        if (!object->Parse(PDF::Type::object, in))
            throw PDF::SyntaxError("Syntax error on appending font data " + base::FormatInt(k));
    }
    return pdf.GetObject(n + 1);
}

namespace {

// The ToUnicode map of a font that qualifies for replacement.
const PDF::Item& QualifyingMap(PDF::Item& font)
{
    PDF::Item& body = font.AsObject();
    // Each check throws when the entry does not hold that name, which makes the caller skip the
    // font; an unreadable ToUnicode object raises Unreadable instead.
    body.AsName("/BaseFont", "/MS-Gothic").AsName("/Subtype", "/Type1");
    const PDF::Item& toUnicode = ResolveRead(body.Get("/ToUnicode"));
    toUnicode.Get("/Filter").AsName("/FlateDecode");
    return toUnicode;
}

CodeMap ReadCodeMap(const std::string& cmap)
{
    Input in(cmap);
    PDF::Item parsed;
    parsed.Parse(PDF::Type::fullload, in);
    const std::vector<PDF::Item>& children = parsed.items;

    // Only the range after the first beginbfrange word is read; without that word, or with fewer
    // than three items after it, the map comes back empty and no error is raised.
    std::size_t i = 0;
    while (i < children.size() && !(children[i].type == PDF::Type::word && children[i].text == "beginbfrange"))
        ++i;
    CodeMap map;
    const unsigned first = i + 1 < children.size() ? FirstCode(children[i + 1]) : 0;
    const unsigned last = i + 2 < children.size() ? FirstCode(children[i + 2]) : 0;
    if (i + 3 < children.size()) {
        // Codes run from the first bound, one per array entry, wrapping past 0xFF, and the range
        // must end exactly at the last bound. For example, <20> <22> with three strings sets 0x20,
        // 0x21 and 0x22 and leaves code at 0x23, which equals 0x22 + 1; two strings would throw.
        unsigned code = first;
        for (const PDF::Item& entry : children[i + 3].AsArray()) {
            map.Set(static_cast<unsigned char>(code), entry.GetBinary());
            code = (code + 1) & 0xFFu;
        }
        if (code != ((last + 1) & 0xFFu))
            throw PDF::LogicError("Bad map in /ToUnicode");
    }
    return map;
}

// Reads the code maps of the fonts as ExamineFont does, each ToUnicode map
// once however many fonts share it, and all of them within what the file's
// size allows them to inflate to: every byte of a map becomes objects.
class MapReader {
public:
    explicit MapReader(std::uint64_t budget) : budget_(budget) {}

    CodeMap Examine(PDF::Item& font)
    {
        const PDF::Item& toUnicode = QualifyingMap(font);
        // The cache is keyed by the ToUnicode object's address, so fonts sharing one map decode it
        // once; a LogicError is stored as its message and rethrown for every font that shares the
        // map.
        auto found = maps_.find(&toUnicode);
        if (found == maps_.end()) {
            std::variant<CodeMap, std::string> map;
            try {
                std::optional<std::string> cmap = toUnicode.DecodeStreamWithin(budget_);
                // A map past the remaining budget raises RewriteOverBudget, which is not caught
                // here and stops ReplaceFonts with 3; each map read lowers the budget by its
                // decoded size.
                if (!cmap)
                    throw RewriteOverBudget("ToUnicode maps inflate to more than the file can hold.");
                budget_ -= cmap->size();
                map = ReadCodeMap(*cmap);
            } catch (const PDF::LogicError& e) {
                map = std::string(e.what());
            }
            found = maps_.emplace(&toUnicode, std::move(map)).first;
        }
        if (const std::string* error = std::get_if<std::string>(&found->second))
            throw PDF::LogicError(*error);
        return std::get<CodeMap>(found->second);
    }

private:
    std::uint64_t budget_;
    // The map of each ToUnicode stream read, or why it cannot be read.
    std::unordered_map<const PDF::Item*, std::variant<CodeMap, std::string>> maps_;
};

} // namespace

CodeMap ExamineFont(PDF::Item& font)
{
    // Runs the same checks and parse as MapReader::Examine, but decodes without a budget or a
    // cache.
    return ReadCodeMap(QualifyingMap(font).DecodeStream());
}

int ReplaceFonts(PDF& pdf)
{
    try {
        // The font is appended before any check, so the document gains the new objects even when
        // the result is 2 or 3.
        const std::shared_ptr<PDF::Item> newFont = AppendCidFont(pdf);
        // Converting only the pages found would leave the others broken.
        const PageTree tree = WalkPageTree(pdf);
        if (!tree.complete)
            return 3;

        FontMaps fonts;
        MapReader maps(ObjectDataBudget(pdf.loadedBytes));
        std::unordered_set<const PDF::Item*> examined;
        // Pages may share one resource dictionary: its fonts are looked at once.
        std::unordered_set<const PDF::Item*> resourcesSeen;
        for (const auto& page : tree.pages) {
            // Resources reached through a reference that failed to load stop the run with 3; a
            // dictionary shared by several pages is examined once.
            PDF::Item& resources = ResolveRead(page->AsObject().Get("/Resources"));
            if (!resourcesSeen.insert(&resources).second)
                continue;
            // Each font entry is taken as a reference; a font object that failed to load stops the
            // run, and a font named from several resource dictionaries is examined once.
            for (const auto& [key, value] : resources.Get("/Font").AsDictionary()) {
                const std::shared_ptr<PDF::Item> font = value.AsRefer();
                if (font->failedToLoad)
                    throw Unreadable{};
                if (!examined.insert(font.get()).second)
                    continue;
                try {
                    fonts.emplace(font, maps.Examine(*font));
                } catch (const PDF::LogicError& e) {
                    // A font that does not qualify is only reported and left as it is.
                    WriteDiagnostic("ReplaceFonts() skips font " + key + ": " + e.what());
                }
            }
        }
        if (fonts.empty())
            return 2;

        // Every page is processed before Finish rewrites the noted streams, and CheckSharing then
        // looks at the whole page tree; the content budget also comes from the file's size.
        PageRewriter rewriter(fonts, newFont, ContentBudget(pdf.loadedBytes));
        for (const auto& page : tree.pages)
            rewriter.ProcessPage(page->AsObject());
        rewriter.Finish();
        rewriter.CheckSharing(tree);

        PDF::Item& info = pdf.trailer.Get("/Info").Resolve();
        const std::pair<const char*, const char*> stamps[] = {{"/Producer", "(Corvelle)"}, {"/Creator", "(Tolvaro)"}};
        // Only entries already present as strings are overwritten, and an error on one is ignored,
        // so the stamps never fail the replacement.
        for (const auto& [key, text] : stamps) {
            try {
                if (info.Has(key) && info.Get(key).type == PDF::Type::string)
                    info.Get(key).text = text;
            } catch (const PDF::LogicError&) {
            }
        }
        return 1;
    } catch (const PDF::LogicError& e) {
        WriteDiagnostic(std::string("ReplaceFonts() exception with ") + e.what());
    } catch (const PDF::SyntaxError& e) {
        WriteDiagnostic(std::string("ReplaceFonts() exception with ") + e.what());
    } catch (const Unreadable&) {
        WriteDiagnostic("ReplaceFonts() needs an object that could not be read.");
        return 3;
    } catch (const RewriteOverBudget& e) {
        WriteDiagnostic(std::string("ReplaceFonts() stops: ") + e.what());
        return 3;
    }
    return 0;
}

} // namespace corvelle
