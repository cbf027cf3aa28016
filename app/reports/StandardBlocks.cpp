/*
 * Builds the HTML of the two blocks under a test system's value table from catalogue tables,
 * filling page patterns through FillFormat. FormatStandardBlock chooses one of four layouts by
 * system number: three-slot advice, four-slot advice with range labels, one-slot advice, or a
 * legend with one reference row per item. FormatExplanationBlock lists every item's name, optional
 * alias and description.
 */
#include "app/reports/StandardBlocks.h"

#include "app/catalogue/Catalogue.h"
#include "app/catalogue/Grading.h"
#include "app/catalogue/ItemTexts.h"
#include "app/reports/FillFormat.h"
#include "app/reports/HtmlFragments.h"
#include "app/reports/PagePatterns.h"
#include "platform/base/NumberFormat.h"

using reports::FillFormat;
namespace p = reports::patterns;

namespace {

// Gives advice slot `slot` of system t, or an empty text when the system has no advice table or
// that slot is null, so FillFormat never receives a null pointer.
const char* Advice(int t, int slot)
{
    const char* const* advice = ItemAdvice[t];
    return advice != nullptr && advice[slot] != nullptr ? advice[slot] : "";
}

} // namespace

std::string FormatStandardBlock(int t)
{
    // The range check comes before ItemCounts and the catalogue are indexed by t.
    if (t < 0 || t >= SystemCount)
        return {};
    const int n = ItemCounts[t];
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    GetSystemItems(t, names, ranges);
    std::string html;

    // Three advice slots per item, 3i to 3i+2; item 2, for example, uses slots 6, 7 and 8.
    if (t == 3 || t == 4 || t == 6 || t == 11) {
        html = FormatSectionTitle(0, 0);
        for (int i = 0; i < n; ++i)
            html += FillFormat(p::kAdviceRow3, {Advice(t, 3 * i), Advice(t, 3 * i + 1), Advice(t, 3 * i + 2)});
        html += "</TABLE>";
        return html;
    }
    if (t == 7) {
        html = FormatSectionTitle(1, 0);
        for (int i = 0; i < n; ++i) {
            std::array<std::string, 4> labels;
            FormatRangeLabels(&ranges[i], labels, true);
            // Four slots per item, 4i to 4i+3. The two "%" arguments are literal texts the pattern
            // expects, and labels[3] is left unused here.
            html += FillFormat(p::kAdviceRow7, {Advice(t, 4 * i), "%", "%", Advice(t, 4 * i + 1), "%", labels[0],
                                                Advice(t, 4 * i + 2), labels[1], Advice(t, 4 * i + 3), labels[2]});
        }
        html += "</TABLE>";
        return html;
    }
    if (t == 8) {
        html = FormatSectionTitle(0, 0);
        for (int i = 0; i < n; ++i)
            html += FillFormat(p::kAdviceRow8, {Advice(t, i)});
        html += "</TABLE>";
        return html;
    }

    // Every other system gets a legend, then a row per item chosen by its range mode.
    html = FormatLegend();
    for (int i = 0; i < n; ++i) {
        const ItemRange& r = ranges[i];
        if (r.mode == 3) {
            // Always three decimals, whatever the record's decimals.
            std::string low = base::FormatFixed(r.low, 3), high = base::FormatFixed(r.high, 3);
            // The high bound appears twice and is paired with level word 12, while the low bound
            // is paired with word 11.
            html += FillFormat(p::kMode3Row,
                               {names[i], low, high, LevelWords[10], high, LevelWords[12], low, LevelWords[11]});
        } else {
            std::array<std::string, 4> labels;
            FormatRangeLabels(&r, labels, false);
            html += FillFormat(p::kOtherModeRow, {names[i], labels[0], labels[1], labels[2], labels[3]});
        }
    }
    // This layout is closed by kStandardEnd instead of a bare "</TABLE>".
    html += p::kStandardEnd;
    return html;
}

std::string FormatExplanationBlock(int t)
{
    const char* const* descriptions = nullptr;
    GetSystemDescriptions(t, descriptions);
    // Without descriptions the block is empty, and names and aliases are never read.
    if (descriptions == nullptr)
        return {};
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    GetSystemItems(t, names, ranges);
    const char* const* aliases = nullptr;
    GetSystemAliases(t, aliases);

    std::string html = FormatSectionTitle(2, 0);
    for (int i = 0; i < ItemCounts[t]; ++i) {
        std::string alias;
        // A missing or empty alias gives no text; an alias "X" becomes "(X)".
        if (aliases != nullptr && aliases[i] != nullptr && aliases[i][0] != '\0')
            alias = FillFormat("(%s)", {aliases[i]});
        html += FillFormat(p::kExplanationItem, {names[i], alias, descriptions[i]});
    }
    return html;
}
