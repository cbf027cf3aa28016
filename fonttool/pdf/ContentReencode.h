#pragma once
#include "fonttool/pdf/CodeMap.h"
#include "fonttool/pdf/PageTree.h"
#include "fonttool/pdf/Pdf.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvelle {

// The file leads the font replacement to more work than its size allows.
class RewriteOverBudget : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The replaced fonts and their code maps.
using FontMaps = std::map<std::shared_ptr<PDF::Item>, CodeMap>;

// Resource names of the replaced fonts of one resource dictionary, with
// number-sign escapes decoded, and the code map of each.
using FontNameTable = std::map<std::string, const CodeMap*, std::less<>>;

// A name token with its number-sign escapes decoded.
std::string DecodeName(std::string_view token);

// One shown string token (literal or hexadecimal) rewritten: each code
// becomes the UTF-16BE text of its map entry and the entity "&nbsp;" a space.
// The token keeps its kind. A code without an entry is an error.
std::string ReencodeText(std::string_view token, bool hex, const CodeMap& map);
void AppendReencoded(std::string& out, std::string_view token, bool hex, const CodeMap& map);

// Rewrites every string shown in a replaced font (by Tj, ', " or within a
// TJ array) in a content stream; the font follows Tf through the graphics
// state (kept across text objects, saved by q and restored by Q).
// Everything else is copied byte for byte. Content it cannot follow is an
// error. `changed` tells whether any string was rewritten.
std::string ReencodeContent(std::string_view content, const FontNameTable& fonts, bool& changed);

// Rewrites the pages for the font replacement: points their replaced font
// resources at the new font and re-encodes the content streams drawn with
// those resources.
class PageRewriter {
public:
    // The content streams may inflate to `contentBudget` bytes, each counted
    // once for every table of fonts it is rewritten with.
    PageRewriter(const FontMaps& fonts, std::shared_ptr<PDF::Item> newFont,
                 std::uint64_t contentBudget = UINT64_MAX);

    // Points the page's replaced font resources at the new font and notes
    // for rewriting its content stream and the streams that draw with the
    // page's resources for want of their own: forms and tiling patterns the
    // resources name, and the page's annotation appearances.
    void ProcessPage(PDF::Item& page);

    // Rewrites the noted streams, several at a time (each is independent of
    // the others): a page's content stream is compressed again, another
    // stream only when its text changes. A stream drawn with fonts that
    // would rewrite it differently fails, and so does the first stream past
    // the budget (RewriteOverBudget; none after it is rewritten); the first
    // failure in page order is raised.
    void Finish();

    // Fails when a rewritten resource dictionary or content stream is also
    // used from somewhere the rewrite did not reach (a form, an annotation,
    // a page outside the page tree), which would show single-byte text in
    // the new font.
    void CheckSharing(const PageTree& tree) const;

private:
    struct Resources {
        std::shared_ptr<PDF::Item> object;
        // One of tables_.
        const FontNameTable* fonts = nullptr;
        long pageRefs = 0;
    };
    struct Contents {
        std::shared_ptr<PDF::Item> object;
        // The different font name tables it is drawn with (of tables_).
        std::vector<const FontNameTable*> fonts;
        // The references to it that the pages lead to.
        long refs = 0;
        bool page = false;
        bool changed = false;
    };
    struct Job {
        PDF::Item* stream;
        Contents* contents;
        std::exception_ptr error;
        // A stream other than a page's may be stored as it stands.
        bool stored = false;
        std::string text;
    };
    // Orders tables of fonts by their names and maps (a total order, which
    // comparing the maps' addresses with < does not promise).
    struct TableOrder {
        bool operator()(const FontNameTable& a, const FontNameTable& b) const;
    };
    // An array of annotations is looked at once for each table of fonts it
    // is drawn with, however many pages share it; the streams found there
    // count again for each further page.
    struct AnnotationWalk {
        std::vector<const Contents*> noted;
        long pages = 0;
    };
    Contents& Note(const std::shared_ptr<PDF::Item>& object, const FontNameTable* fonts, bool page);
    // Notes the stream `value` refers to when it draws with the resources
    // it is used with: a form or tiling pattern without resources of its own.
    const Contents* NoteWithoutResources(const PDF::Item& value, const FontNameTable* fonts);
    // Takes the job's text from its stream; false when that passes the budget.
    bool Read(Job& job);
    void Run(Job& job);

    const FontMaps& fonts_;
    std::shared_ptr<PDF::Item> newFont_;
    std::uint64_t contentBudget_;
    // Each different table of fonts once, so that tables compare by address.
    std::set<FontNameTable, TableOrder> tables_;
    std::unordered_map<const PDF::Item*, Resources> resources_;
    std::unordered_map<const PDF::Item*, Contents> contents_;
    // By the array of annotations, then by the table of fonts.
    std::unordered_map<const PDF::Item*, std::unordered_map<const FontNameTable*, AnnotationWalk>> annotationWalks_;
    std::vector<Job> jobs_;
};

} // namespace corvelle
