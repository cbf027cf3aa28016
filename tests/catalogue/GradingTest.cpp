/*
 * Tests pin down how grading turns a measured value into a level code, a letter and word, range
 * labels and an HTML mark. Each ItemRange holds a standard band, two further limits, a mode value
 * and a decimal count. ClassifyValue picks a code from the mode and the bounds. GradeLetter and
 * FormatLevelMark turn codes into display text, and FormatRangeLabels prints the bounds. The tests
 * read real catalogue rows through Range and probe each boundary one representable double away on
 * either side, so moving any comparison between < and <= makes a case fail.
 */
#include "app/catalogue/Grading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Reads the catalogue table directly with no bounds check, so callers must pass a system t and
// item i that the table holds.
const ItemRange& Range(int t, int i) { return ItemRanges[t][i]; }

// nextafter toward minus infinity gives the largest double below v, so each "just below" case
// tests the exact boundary rather than a nearby value.
double Below(double v) { return std::nextafter(v, -INFINITY); }
double Above(double v) { return std::nextafter(v, INFINITY); }

// One probe: a label for the failure message, the value to classify and the code it must yield.
struct GradeCase {
    const char* what;
    double value;
    LevelCode code;
};

// Runs every probe against one range and reports the label and value of any mismatch, so a failing
// row can be identified from the output alone.
void ExpectCodes(const ItemRange& r, std::initializer_list<GradeCase> cases)
{
    for (const GradeCase& c : cases)
        EXPECT_EQ(ClassifyValue(c.value, &r), c.code) << c.what << " (" << c.value << ")";
}

// In mode 0 (item 0/0) the code rises from 4 to 7 as the value climbs through low, high, limit1
// and limit2, and each lower bound is inclusive: 65.371 gives 5, not 4. Anything below low, zero
// included, gets the worst code 7, not a good one.
TEST(ClassifyValue, HigherIsWorse)
{
    const ItemRange& r = Range(0, 0); // 48.264 65.371 69.645 73.673
    ExpectCodes(r, {
                       {"at low", 48.264, 4},
                       {"just below high", Below(65.371), 4},
                       {"at high", 65.371, 5},
                       {"just below limit1", Below(69.645), 5},
                       {"at limit1", 69.645, 6},
                       {"just below limit2", Below(73.673), 6},
                       {"at limit2", 73.673, 7},
                       {"far above", 1e9, 7},
                       {"just below low", Below(48.264), 7},
                       {"zero", 0, 7},
                   });
}

// Mode 1 (item 7/0) mirrors mode 0: the limits lie below low (110.24 and 100.41), and codes fall
// from 4 to 1 as the value drops. Each bound belongs to the worse side, so 143.37 gives 3 while
// the next double above gives 4. High itself still gives 4, but anything above it gives 1.
TEST(ClassifyValue, LowerIsWorse)
{
    const ItemRange& r = Range(7, 0); // 143.37 210.81 110.24 100.41
    ExpectCodes(r, {
                       {"at high", 210.81, 4},
                       {"just above low", Above(143.37), 4},
                       {"at low", 143.37, 3},
                       {"just above limit1", Above(110.24), 3},
                       {"at limit1", 110.24, 2},
                       {"just above limit2", Above(100.41), 2},
                       {"at limit2", 100.41, 1},
                       {"zero", 0, 1},
                       {"just above high", Above(210.81), 1},
                       {"far above", 1e9, 1},
                   });
}

// Mode 2 grades both ways from the band [low, high). Upward it skips 5: 6 from high, and 7 from
// limit2. Downward it skips 3: 2 down to limit1 inclusive (8.481), and 1 below that, negatives
// included.
TEST(ClassifyValue, BothSides)
{
    const ItemRange& r = Range(0, 12); // 11.719 18.418 8.481 21.274
    ExpectCodes(r, {
                       {"at low", 11.719, 4},
                       {"just below high", Below(18.418), 4},
                       {"at high", 18.418, 6},
                       {"just below limit2", Below(21.274), 6},
                       {"at limit2", 21.274, 7},
                       {"just below low", Below(11.719), 2},
                       {"at limit1", 8.481, 2},
                       {"below limit1", 8.48, 1},
                       {"negative", -5, 1},
                   });
}

// Mode 3 has one band closed at both ends, so 3348 and 3529 both give 8. Anything lower gives 9
// and anything higher gives 10, whatever limit1 and limit2 hold.
TEST(ClassifyValue, StandardBandIncludesBothEnds)
{
    const ItemRange& r = Range(6, 0); // 3348 3529 3272 3601
    ExpectCodes(r, {
                       {"at low", 3348, 8},
                       {"at high", 3529, 8},
                       {"inside", 3400, 8},
                       {"just below low", Below(3348), 9},
                       {"below limit1", 3000, 9},
                       {"just above high", Above(3529), 10},
                       {"above limit2", 4000, 10},
                   });
}

// The fifth field is the mode. A mode of 4, a non-integral mode of 0.5 and a null range pointer
// must all give code 0 instead of a level.
TEST(ClassifyValue, NoRecordOrUnknownModeIsNoLevel)
{
    const ItemRange odd{1, 2, 3, 4, 4, 3};
    const ItemRange fraction{1, 2, 3, 4, 0.5, 3};
    EXPECT_EQ(ClassifyValue(1.5, &odd), 0);
    EXPECT_EQ(ClassifyValue(1.5, &fraction), 0);
    EXPECT_EQ(ClassifyValue(1.5, nullptr), 0);
}

// Each row gives an item, a value, the expected letter and the expected word, and its trailing
// comment is the code ClassifyValue produces. Codes of equal severity share a letter: 5 and 3 are
// C, 6 and 2 are B, 7 and 1 are A, 4 and 8 are D, and 9 and 10 are both C.
TEST(GradeLetter, LetterAndWordBySeverity)
{
    const std::string worst = "要注意&nbsp;&nbsp;&nbsp;";
    struct Case {
        int t, i;
        double value;
        const char* letter;
        std::string word;
    };
    const Case cases[] = {
        {0, 0, 50, "D", "通常"},       // 4
        {0, 0, 66, "C", "少し注意"},   // 5
        {0, 0, 70, "B", "注意"},       // 6
        {0, 0, 80, "A", worst},        // 7
        {0, 0, 10, "A", worst},        // 7, below the band
        {7, 0, 120, "C", "少し注意"},  // 3
        {7, 0, 105, "B", "注意"},      // 2
        {7, 0, 50, "A", worst},        // 1
        {0, 12, 20, "B", "注意"},      // 6
        {0, 12, 1, "A", worst},        // 1
        {6, 0, 3400, "D", "通常"},     // 8
        {6, 0, 3000, "C", "少し注意"}, // 9
        {6, 0, 4000, "C", "少し注意"}, // 10
        {12, 4, 7.0, "C", "少し注意"}, // 9 of the PH item: no word of its own here
    };
    for (const Case& c : cases) {
        // Both outputs start as "stale", so each row proves that GradeLetter assigns them rather
        // than leaving the caller's text.
        std::string letter = "stale", word = "stale";
        GradeLetter(&Range(c.t, c.i), letter, word, c.value);
        EXPECT_EQ(letter, c.letter) << c.t << "/" << c.i << " " << c.value;
        EXPECT_EQ(word, c.word) << c.t << "/" << c.i << " " << c.value;
    }
}

using Labels = std::array<std::string, 4>;

// The long form writes four labels using the item's decimal count. Modes 0 and 1 start with the
// band marked (-) and step outward, upward or downward, to (+++). Modes 2 and 3 share one layout:
// below limit1, limit1 to low, high to limit2, and above limit2.
TEST(FormatRangeLabels, LongForm)
{
    struct Case {
        const char* what;
        ItemRange r;
        Labels labels;
    };
    const Case cases[] = {
        {"mode 0, 3 decimals", Range(0, 0),
         {"48.264-65.371(-)", "65.371-69.645(+)", "69.645-73.673(++)", ">73.673(+++)"}},
        {"mode 1, 2 decimals", Range(7, 0),
         {"143.37-210.81(-)", "110.24-143.37(+)", "100.41-110.24(++)", "<100.41(+++)"}},
        {"mode 2", Range(0, 12),
         {"<8.481(+++)", "8.481-11.719(++)", "18.418-21.274(++)", ">21.274(+++)"}},
        {"mode 3, 0 decimals", Range(6, 0),
         {"<3272(+++)", "3272-3348(++)", "3529-3601(++)", ">3601(+++)"}},
        {"trailing zeros are kept", Range(4, 1),
         {"<2.835(+++)", "2.835-3.210(++)", "6.854-7.187(++)", ">7.187(+++)"}},
        // Halfway cases round as printf does: to the nearest even digit.
        {"printf rounding", ItemRange{0.5, 2.5, 3.5, 4.5, 0, 0},
         {"0-2(-)", "2-4(+)", "4-4(++)", ">4(+++)"}},
    };
    for (const Case& c : cases) {
        Labels labels;
        FormatRangeLabels(&c.r, labels, false);
        EXPECT_EQ(labels, c.labels) << c.what;
    }
}

// The short form writes three labels, joined with "--" and with a single sign on the last one.
// Mode 3 uses the same order as mode 1: limit1--low, limit2--limit1, then <limit2. The fourth
// label is seeded with "kept" to show it is never written.
TEST(FormatRangeLabels, ShortFormLeavesTheFourthLabelAlone)
{
    struct Case {
        const char* what;
        ItemRange r;
        Labels labels;
    };
    const Case cases[] = {
        {"mode 0", Range(0, 0), {"65.371--69.645", "69.645--73.673", ">73.673", "kept"}},
        {"mode 1, 2 decimals", Range(7, 0), {"110.24--143.37", "100.41--110.24", "<100.41", "kept"}},
        {"mode 3, 0 decimals", Range(6, 0), {"3272--3348", "3601--3272", "<3601", "kept"}},
    };
    for (const Case& c : cases) {
        Labels labels{"a", "b", "c", "kept"};
        FormatRangeLabels(&c.r, labels, true);
        EXPECT_EQ(labels, c.labels) << c.what;
    }
}

// With a null range all four labels must come back unchanged.
TEST(FormatRangeLabels, NoRecordLeavesLabelsAlone)
{
    Labels labels{"a", "b", "c", "d"};
    FormatRangeLabels(nullptr, labels, false);
    EXPECT_EQ(labels, (Labels{"a", "b", "c", "d"}));
}

// LevelWords holds four severity words followed by three triples of alternative words, which
// FormatLevelMark uses for codes 8 to 10. LevelColors holds one colour per severity.
TEST(LevelVocabulary, WordsAndColours)
{
    const char* const words[13] = {"通常", "少し注意", "注意", "要注意&nbsp;&nbsp;&nbsp;",
                                   "健康基準", "より下の場合", "より上の場合",
                                   "健康基準", "陰性", "陽性",
                                   "通常", "酸性", "アルカリ性"};
    for (int k = 0; k < 13; ++k)
        EXPECT_STREQ(LevelWords[k], words[k]) << k;
    const char* const colours[4] = {"#339966", "#0000FF", "#FF6600", "#FF0000"};
    for (int k = 0; k < 4; ++k)
        EXPECT_STREQ(LevelColors[k], colours[k]) << k;
}

// With the image flag the mark only names a file built from the code as two digits (4 gives
// YC04.png), whatever the system and item.
TEST(FormatLevelMark, ImageNamesTheCodeAndIgnoresTheItem)
{
    EXPECT_EQ(FormatLevelMark(true, 4, 0, 0), "<image src=YC04.png border=0>");
    EXPECT_EQ(FormatLevelMark(true, 10, 0, 0), "<image src=YC10.png border=0>");
    EXPECT_EQ(FormatLevelMark(true, 9, 12, 4), "<image src=YC09.png border=0>");
    EXPECT_EQ(FormatLevelMark(true, 8, 3, 4), "<image src=YC08.png border=0>");
}

// Without the image flag the word is wrapped in a font colour that depends only on severity, so
// codes 1 and 7, 2 and 6, and 3 and 5 share one. Codes 8 to 10 take their words from one of three
// triples: items 3/4 and 11/2 use the second, item 12/4 uses the third, and the other items probed
// here use the first. Codes 0 and 11 produce an empty string.
TEST(FormatLevelMark, WordFormByCodeAndItem)
{
    const std::string worst = "要注意&nbsp;&nbsp;&nbsp;";
    struct Row {
        LevelCode code;
        const char* colour;
        std::string plain, posneg, ph;
    };
    const Row rows[] = {
        {1, "#FF0000", worst, worst, worst},
        {2, "#FF6600", "注意", "注意", "注意"},
        {3, "#0000FF", "少し注意", "少し注意", "少し注意"},
        {4, "#339966", "通常", "通常", "通常"},
        {5, "#0000FF", "少し注意", "少し注意", "少し注意"},
        {6, "#FF6600", "注意", "注意", "注意"},
        {7, "#FF0000", worst, worst, worst},
        {8, "#339966", "健康基準", "健康基準", "通常"},
        {9, "#FF0000", "より下の場合", "陰性", "酸性"},
        {10, "#FF0000", "より上の場合", "陽性", "アルカリ性"},
    };
    const auto mark = [](const char* colour, const std::string& word) {
        return std::string("<font color=") + colour + ">" + word + "</font>";
    };
    for (const Row& row : rows) {
        // The exceptions are keyed on system and item together.
        for (auto [t, i] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{11, 4}, std::pair{12, 3}})
            EXPECT_EQ(FormatLevelMark(false, row.code, t, i), mark(row.colour, row.plain))
                << row.code << " " << t << "/" << i;
        EXPECT_EQ(FormatLevelMark(false, row.code, 3, 4), mark(row.colour, row.posneg)) << row.code;
        EXPECT_EQ(FormatLevelMark(false, row.code, 11, 2), mark(row.colour, row.posneg)) << row.code;
        EXPECT_EQ(FormatLevelMark(false, row.code, 12, 4), mark(row.colour, row.ph)) << row.code;
    }
    EXPECT_EQ(FormatLevelMark(false, 0, 0, 0), "");
    EXPECT_EQ(FormatLevelMark(false, 11, 12, 4), "");
}

} // namespace
