/*
 * Checks the ExamineeRules helpers against tables of boundary cases: the height code, the
 * standard-weight word, reading a typed integer and formatting date values. Each table row carries
 * its own input and expected result. The streamed input is added to any mismatch so a failure
 * names the row that broke.
 */
#include "app/shell/ExamineeRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The men's code changes at 170, 178, 203 and 220, and the women's at 159, 166, 190 and 206. Each
// edge is tested on both sides. A negative height falls into the lowest band.
TEST(ExamineeRules, HeightCodeAtItsBoundaries)
{
    struct Case {
        int height;
        bool male;
        const char* code;
    } cases[] = {
        {169, true, "ZP"},  {170, true, "QP"},  {177, true, "QP"},  {178, true, "BZ"},  {202, true, "BZ"},
        {203, true, "QS"},  {219, true, "QS"},  {220, true, "ZS"},  {158, false, "ZP"}, {159, false, "QP"},
        {165, false, "QP"}, {166, false, "BZ"}, {189, false, "BZ"}, {190, false, "QS"}, {205, false, "QS"},
        {206, false, "ZS"}, {-5, true, "ZP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyHeightCode(c.height, c.male), c.code) << c.height << (c.male ? " male" : " female");
}

// The four bounds are 80, 90, 110 and 120 percent of the standard weight, for example 0.8 × 63 =
// 50.4. Weights are whole kilograms, so 56 stays under 56.7 and 57 is standard.
TEST(ExamineeRules, StandardWeightWordAtItsBoundaries)
{
    const char* thin = "重度の痩せ型";
    const char* under = "痩せ型（低体重）";
    const char* standard = "標準体重";
    const char* over = "軽度肥満";
    const char* obese = "重度肥満";
    struct Case {
        int height, weight;
        bool male;
        const char* word;
    } cases[] = {
        // A man of 170 cm: standard weight 63, bounds 50.4, 56.7, 69.3, 75.6.
        {170, 50, true, thin},     {170, 51, true, under},    {170, 56, true, under}, {170, 57, true, standard},
        {170, 69, true, standard}, {170, 70, true, over},     {170, 75, true, over},  {170, 76, true, obese},
        // A woman of 160 cm: standard weight 54, bounds 43.2, 48.6, 59.4, 64.8.
        {160, 43, false, thin},    {160, 44, false, under},   {160, 59, false, standard},
        {160, 64, false, over},    {160, 65, false, obese},
        // No standard weight above 0: every weight is "obese".
        {80, 1, true, obese},      {70, 1, false, obese},     {60, 1, true, obese},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyStandardWeight(c.height, c.weight, c.male), c.word)
            << c.height << " cm " << c.weight << " kg" << (c.male ? " male" : " female");
}

// Leading blanks and a sign are accepted. Reading stops at the first other character, and empty or
// non-numeric text gives 0. A value outside int is held at INT_MAX or INT_MIN.
TEST(ExamineeRules, TypedNumbersReadUpToTheFirstOtherCharacter)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"170", 170},   {"170.5", 170},        {"  42kg", 42},         {"-7", -7},
        {"+8", 8},      {"", 0},               {"abc", 0},             {"0", 0},
        {" \t12", 12},  {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadLeadingInt(c.text), c.value) << '"' << c.text << '"';
}

// An OLE date counts days, so x / 86400 adds x seconds. The date is rounded together with the
// time, which is why it can move to the next day.
TEST(ExamineeRules, DatesShowRoundedToTheNearestSecond)
{
    // 2024-03-09 10:59:59.6 shows as 11:00:00; half a second less stays.
    const double base = db::OleDateFromParts({2024, 3, 9, 10, 59, 59});
    const db::Variant late = db::Variant::Date(base + 0.6 / 86400);
    EXPECT_EQ(FormatDateValue(late, '-'), "2024-03-09");
    EXPECT_EQ(FormatTimeValue(late), "11:00:00");
    EXPECT_EQ(FormatTimeValue(db::Variant::Date(base + 0.4 / 86400)), "10:59:59");
    // Just before midnight rounds into the next day.
    const db::Variant midnight = db::Variant::Date(db::OleDateFromParts({2024, 12, 31, 23, 59, 59}) + 0.7 / 86400);
    EXPECT_EQ(FormatDateValue(midnight, '/'), "2025/01/01");
    EXPECT_EQ(FormatTimeValue(midnight), "00:00:00");
    // Nothing for Null or a text that is no date.
    EXPECT_EQ(FormatDateValue(db::Variant(), '/'), "");
    EXPECT_EQ(FormatTimeValue(db::Variant::Text("soon")), "");
}

} // namespace
