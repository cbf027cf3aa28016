/*
 * Grades a measured value against an item's range record and turns the grade into report text.
 * ClassifyValue maps the value to a level code according to the record's mode. GradeLetter and
 * FormatLevelMark both start from such a code: one gives a letter and a word, the other an HTML
 * image or a coloured word. FormatRangeLabels prints the band edges of the same record with its
 * decimals.
 */
#include "app/catalogue/Grading.h"

#include "platform/base/NumberFormat.h"

#include <cmath>
#include <cstdlib>

// Words are picked by index, not by level code: GradeLetter uses 0..3, and FormatLevelMark reaches
// 4..12 for codes 8..10.
const char* const LevelWords[13] = {
    "通常",
    "少し注意",
    "注意",
    "要注意&nbsp;&nbsp;&nbsp;",
    "健康基準",
    "より下の場合",
    "より上の場合",
    "健康基準",
    "陰性",
    "陽性",
    "通常",
    "酸性",
    "アルカリ性",
};

const char* const LevelColors[4] = {"#339966", "#0000FF", "#FF6600", "#FF0000"};

LevelCode ClassifyValue(double value, const ItemRange* range)
{
    if (range == nullptr)
        return 0;
    const ItemRange& r = *range;
    // Which end of a band is included differs by mode; the reports rely on it.
    if (r.mode == 0) {
        // Bands are tested in order and the first match wins. With low 1, high 2, limit1 3 and
        // limit2 4, the value 2.5 gives 5, 4 gives 7, and 0.5 falls through to 7.
        if (r.low <= value && value < r.high)
            return 4;
        if (r.high <= value && value < r.limit1)
            return 5;
        if (r.limit1 <= value && value < r.limit2)
            return 6;
        return 7; // also below the normal band
    }
    if (r.mode == 1) {
        // Bands here include their upper end: with limit2 1, limit1 2, low 3 and high 4, the value
        // 3 gives 3 and 4 gives 4.
        if (r.low < value && value <= r.high)
            return 4;
        if (r.limit1 < value && value <= r.low)
            return 3;
        if (r.limit2 < value && value <= r.limit1)
            return 2;
        return 1; // also above the normal band
    }
    if (r.mode == 2) {
        if (r.low <= value && value < r.high)
            return 4;
        if (r.limit1 <= value && value < r.low)
            return 2;
        if (r.high <= value && value < r.limit2)
            return 6;
        // Only what is left below limit1 gives 1; values at or above limit2 end at 7.
        if (value < r.limit1)
            return 1;
        return 7;
    }
    // Mode 3 ignores limit1 and limit2, and both band ends count as inside.
    if (r.mode == 3) {
        if (value < r.low)
            return 9;
        if (value > r.high)
            return 10;
        return 8;
    }
    return 0;
}

void GradeLetter(const ItemRange* range, std::string& letter, std::string& word, double value)
{
    // Both sides of equal severity share a letter. Codes 4 and 8, and the 0 of a null record or
    // unknown mode, fall to D.
    switch (ClassifyValue(value, range)) {
    case 1:
    case 7:
        letter = "A";
        word = LevelWords[3];
        break;
    case 2:
    case 6:
        letter = "B";
        word = LevelWords[2];
        break;
    case 3:
    case 5:
    case 9:
    case 10:
        letter = "C";
        word = LevelWords[1];
        break;
    default:
        letter = "D";
        word = LevelWords[0];
        break;
    }
}

void FormatRangeLabels(const ItemRange* range, std::array<std::string, 4>& labels, bool shortForm)
{
    if (range == nullptr)
        return;
    const ItemRange& r = *range;
    // The count of decimals is a whole number held as a double; round it as a
    // printed "%.0f" would.
    const double rounded = std::nearbyint(r.decimals);
    // Clamped to 0..20: 2.4 gives 2, -1 or NaN gives 0, and 25 gives 20.
    const int decimals = rounded > 0 ? static_cast<int>(std::fmin(rounded, 20.0)) : 0;
    const auto n = [decimals](double v) { return base::FormatFixed(v, decimals); };
    const auto span = [&n](double a, double b, const char* sep, const char* tail) {
        return n(a) + sep + n(b) + tail;
    };

    if (shortForm) {
        // Any mode other than 0 takes the lower-side layout in the short form.
        if (r.mode == 0) {
            labels[0] = span(r.high, r.limit1, "--", "");
            labels[1] = span(r.limit1, r.limit2, "--", "");
            labels[2] = ">" + n(r.limit2);
        } else {
            labels[0] = span(r.limit1, r.low, "--", "");
            labels[1] = span(r.limit2, r.limit1, "--", "");
            labels[2] = "<" + n(r.limit2);
        }
        return;
    }

    if (r.mode == 0) {
        labels[0] = span(r.low, r.high, "-", "(-)");
        labels[1] = span(r.high, r.limit1, "-", "(+)");
        labels[2] = span(r.limit1, r.limit2, "-", "(++)");
        labels[3] = ">" + n(r.limit2) + "(+++)";
    } else if (r.mode == 1) {
        labels[0] = span(r.low, r.high, "-", "(-)");
        labels[1] = span(r.limit1, r.low, "-", "(+)");
        labels[2] = span(r.limit2, r.limit1, "-", "(++)");
        labels[3] = "<" + n(r.limit2) + "(+++)";
    } else {
        labels[0] = "<" + n(r.limit1) + "(+++)";
        labels[1] = span(r.limit1, r.low, "-", "(++)");
        labels[2] = span(r.high, r.limit2, "-", "(++)");
        labels[3] = ">" + n(r.limit2) + "(+++)";
    }
}

std::string FormatLevelMark(bool image, LevelCode code, int t, int i)
{
    if (image)
        return "<image src=YC" + base::FormatPadded(code, 2) + ".png border=0>";

    int colour = 0;
    int word = 0;
    if (code >= 1 && code <= 7) {
        // Severity doubles as the colour and word index: code 6 gives |4 - 6| = 2, so
        // LevelColors[2] with LevelWords[2].
        colour = std::abs(4 - code);
        word = colour;
    } else if (code >= 8 && code <= 10) {
        colour = code == 8 ? 0 : 3;
        // Codes 8..10 map to words 4..6. For example, code 9 for system 12 item 4 becomes word 5 +
        // 6 = 11.
        word = code - 4;
        if ((t == 3 && i == 4) || (t == 11 && i == 2))
            word += 3; // positive/negative items
        else if (t == 12 && i == 4)
            word += 6; // the PH item
    } else {
        return {};
    }
    return std::string("<font color=") + LevelColors[colour] + ">" + LevelWords[word] + "</font>";
}
