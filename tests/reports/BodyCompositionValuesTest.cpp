/*
 * Pins the body-composition arithmetic: ComputeBodyComposition, and the helpers that it and the
 * page use for integers, bar widths and grades. Values are compared with exact equality, so any
 * change in the order of double operations shows up. Each computed case also pins the generator
 * state afterwards, and every unusable input must leave the generator untouched. The grade tests
 * fix the inclusive band from 0.9 to 1.1 and the per-sex fat reference.
 */
#include "app/reports/BodyComposition.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// One worked computation: inputs, seed, expected Value01 to Value19, the controls Value24 to
// Value28, and the generator state the draws must leave.
struct ComputedCase {
    const char* name;
    BodyCompositionInputs in;
    std::uint32_t seed;
    double values[19];    // Value01 .. Value19
    double controls[5];   // Value24 .. Value28
    std::uint32_t stateAfter;
};

// Worked out independently, in the same double arithmetic, from the formulas.
const ComputedCase kComputed[] = {
    {"man170cm70kg", {70, 170, false, 40}, 1700000000u,
     {27.3, 14.7, 11.12, 4.28, 12.600000000000001, 42.0, 53.12, 57.4, 70.0, 205.91715976331363, 255.55555555555554,
      275.0, 212.5, 18.0, 0.98, 111.0, 24.2, 1608.0, 39.44},
     {62.0, -8.0, -8.0, 0.0, 78.3}, 2772273527u},
    {"womanAtStandard", {53, 158, true, 30}, 1700000000u,
     {20.67, 11.129999999999999, 6.83, 3.24, 11.13, 31.8, 38.63, 41.870000000000005, 53.0, 200.0,
      201.89393939393943, 275.0, 210.0, 21.0, 0.98, 100.0, 21.2, 1323.0, 39.44},
     {52.0, -1.0, -1.0, 0.0, 88.3}, 2772273527u},
    {"womanUnderweight", {45, 160, true, 62}, 1234567u,
     {17.55, 9.45, 5.79, 2.75, 9.450000000000001, 27.0, 32.79, 35.54, 45.0, 212.65822784810132, 116.66666666666669,
      285.0, 212.5, 21.0, 0.85, 83.0, 17.5, 1101.0, 37.74},
     {54.0, 9.0, 4.05, 4.95, 83.3}, 2411837010u},
};

TEST(BodyCompositionValues, ComputedRowsMatchTheWorkedNumbers)
{
    for (const ComputedCase& c : kComputed) {
        SCOPED_TRACE(c.name);
        base::Lcg random(c.seed);
        const std::optional<BodyCompositionRow> row = ComputeBodyComposition(c.in, random);
        ASSERT_TRUE(row);
        // Each of the first 19 values must be present and exactly equal.
        for (int i = 0; i < 19; ++i) {
            ASSERT_TRUE((*row)[static_cast<std::size_t>(i)]) << "Value" << i + 1;
            EXPECT_EQ(*(*row)[static_cast<std::size_t>(i)], c.values[i]) << "Value" << i + 1;
        }
        // Value20 to Value23 are never filled by a computation.
        for (int i = 19; i < 23; ++i)
            EXPECT_FALSE((*row)[static_cast<std::size_t>(i)]) << "Value" << i + 1 << " stays empty";
        // The data in all three cases bear out Value25 = Value24 − weight: for the man, 62 − 70 =
        // −8; for the underweight woman, 54 − 45 = 9, split into 4.05 and 4.95.
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE((*row)[static_cast<std::size_t>(23 + i)]);
            EXPECT_EQ(*(*row)[static_cast<std::size_t>(23 + i)], c.controls[i]) << "Value" << 24 + i;
        }
        // Later tables continue from where these draws leave the generator.
        EXPECT_EQ(random.State(), c.stateAfter);
    }
}

TEST(BodyCompositionValues, WeightAtTruncatedStandardGivesNoControl)
{
    // (180 - 80) * 0.7 is exactly 70.
    base::Lcg random(7);
    // The standard 70 equals the weight, so the difference and both parts of it are 0.
    const auto row = ComputeBodyComposition({70, 180, false, 30}, random);
    ASSERT_TRUE(row);
    EXPECT_EQ(*(*row)[23], 70.0);
    EXPECT_EQ(*(*row)[24], 0.0);
    EXPECT_EQ(*(*row)[25], 0.0);
    EXPECT_EQ(*(*row)[26], 0.0);
}

// The inputs cover no or negative weight, no height, heights at or below the per-sex lower limits,
// and INT_MAX weight or age.
TEST(BodyCompositionValues, UnusableInputsGiveNoRowAndDrawNothing)
{
    const struct {
        const char* name;
        BodyCompositionInputs in;
    } cases[] = {
        {"noWeight", {0, 170, false, 40}},
        {"negativeWeight", {-5, 170, false, 40}},
        {"noHeight", {70, 0, false, 40}},
        {"manAt80cm", {70, 80, false, 40}},
        {"womanAt70cm", {50, 70, true, 40}},
        {"womanBelow70cm", {50, 40, true, 40}},
        {"absurdWeight", {INT_MAX, 170, false, 40}},
        {"absurdAge", {70, 170, false, INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::Lcg random(99);
        EXPECT_FALSE(ComputeBodyComposition(c.in, random));
        // An unchanged state shows the inputs are rejected before any random draw.
        EXPECT_EQ(random.State(), 99u);
    }
}

// Leading spaces and a sign are taken, and reading stops at the first non-digit. No digits, as in
// ".5", gives 0, and overflow clamps to INT_MAX.
TEST(BodyCompositionValues, LeadingIntegerOfTypedText)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"65.9", 65}, {"172.5", 172}, {"170", 170}, {" 70kg", 70}, {"abc", 0},
        {"", 0},      {".5", 0},      {"-5", -5},   {"99999999999999", INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BodyLeadingInteger(c.text), c.value) << c.text;
}

TEST(BodyCompositionValues, BarWidths)
{
    // Every ratio the computation can store lands on its hundredth.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(WaistHipBarWidth(static_cast<double>(k) / 100.0 + 0.85), 200 + 10 * k) << k;
    // Ratios below the scale, NaN and huge values all give width 0.
    EXPECT_EQ(WaistHipBarWidth(0.65), 0);
    EXPECT_EQ(WaistHipBarWidth(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(WaistHipBarWidth(1e300), 0);

    // The width is ten times the rate, and a non-finite rate gives 0.
    EXPECT_EQ(FatRateBarWidth(18.5), 185);
    EXPECT_EQ(FatRateBarWidth(21.0), 210);
    EXPECT_EQ(FatRateBarWidth(std::numeric_limits<double>::infinity()), 0);
}

TEST(BodyCompositionValues, GradesIncludeBothEndsOfTheStandardBand)
{
    // Both 0.9 and 1.1 count as standard, and NaN gives None.
    EXPECT_EQ(GradeBodyRatio(0.8999), BodyGrade::Low);
    EXPECT_EQ(GradeBodyRatio(0.9), BodyGrade::Standard);
    EXPECT_EQ(GradeBodyRatio(1.1), BodyGrade::Standard);
    EXPECT_EQ(GradeBodyRatio(1.1000001), BodyGrade::High);
    EXPECT_EQ(GradeBodyRatio(std::nan("")), BodyGrade::None);

    // W 63, man of 180 cm: the weight ratio 63 / 70 and the muscle ratio
    // 27.720000000000006 / (63 * 0.4) are exactly 0.9 and 1.1 in doubles.
    const BodyCompositionGrades g = GradeBodyComposition(63, 180, false, 63 * 0.18, 63 * 0.045 * 1.2, 63 * 0.17 * 0.5,
                                                         27.720000000000006);
    ASSERT_EQ(27.720000000000006 / (63 * 0.4), 1.1);
    EXPECT_EQ(g.weight, BodyGrade::Standard);
    EXPECT_EQ(g.muscle, BodyGrade::Standard);
    EXPECT_EQ(g.protein, BodyGrade::Standard);
    EXPECT_EQ(g.mineral, BodyGrade::High);
    EXPECT_EQ(g.fat, BodyGrade::Low);

    // Weight 0 gives no ratio, so muscle and weight are None.
    const BodyCompositionGrades none = GradeBodyComposition(0, 170, false, 1, 1, 1, 1);
    EXPECT_EQ(none.muscle, BodyGrade::None);
    EXPECT_EQ(none.weight, BodyGrade::None);
    // A woman of 60 cm gets no weight grade.
    EXPECT_EQ(GradeBodyComposition(60, 60, true, 1, 1, 1, 1).weight, BodyGrade::None);
}

TEST(BodyCompositionValues, FatIsGradedAgainstTheReferenceOfTheSex)
{
    // Each fat mass grades standard against its own sex's reference and
    // outside the band against the other one's: women 0.2, men 0.17 of the weight.
    const struct {
        bool female;
        double fat;
        BodyGrade grade;
    } cases[] = {
        {true, 50 * 0.2 * 1.05, BodyGrade::Standard}, // 1.235 against the men's reference
        {true, 50 * 0.2 * 0.95, BodyGrade::Standard}, // 1.118 against the men's reference
        {false, 50 * 0.17 * 0.95, BodyGrade::Standard}, // 0.8075 against the women's reference
        {false, 50 * 0.17 * 1.05, BodyGrade::Standard}, // 0.8925 against the women's reference
        {true, 50 * 0.17 * 0.95, BodyGrade::Low},
        {false, 50 * 0.2 * 1.05, BodyGrade::High},
    };
    for (const auto& c : cases) {
        // With weight 50 the references are 10 for women and 8.5 for men. For example, a woman's
        // fat of 10.5 grades as 1.05, which is standard.
        const BodyCompositionGrades g = GradeBodyComposition(50, 165, c.female, 9, 2.25, c.fat, 20);
        EXPECT_EQ(g.fat, c.grade) << (c.female ? "woman " : "man ") << c.fat;
    }
}

} // namespace
