#include "app/catalogue/Catalogue.h"
#include "app/reports/ValueGeneration.h"

#include <gtest/gtest.h>

#include <cmath>

using reports::DrawFirstValue;
using reports::DriftDays;
using reports::DriftValue;

namespace {

// The generator seeded with 1 draws 41, 18467, 6334, 26500, 19169, 15724,
// 11478, 29358, 26962, 24464 (the sequence every program using this generator
// knows); the expectations below are worked out by hand from it.
base::Lcg SeededWithOne() { return base::Lcg(1); }

const ItemRange kHigherWorse{1.0, 2.0, 3.0, 4.0, 0, 3};

} // namespace

TEST(FirstValues, FollowTheDrawsExactly)
{
    base::Lcg random = SeededWithOne();
    // K 41 -> band 0, 18467 % 1000; K 34, 26500; K 69, 15724; K 78 -> band 1 [2,3], 29358; K 62, 24464.
    const double expected[] = {1.467, 1.5, 1.724, 2.358, 1.464};
    for (double e : expected)
        EXPECT_DOUBLE_EQ(DrawFirstValue(random, kHigherWorse, 0, 0, 30, 75, 90), e);

    // Both-sides item with thresholds 0/0: always a side draw. K 41; side 18467 % 10 = 7 -> [limit1, low];
    // 6334 % 5000.
    random = SeededWithOne();
    const ItemRange bothSides{10, 20, 5, 25, 2, 3};
    EXPECT_DOUBLE_EQ(DrawFirstValue(random, bothSides, 0, 0, 30, 0, 0), 6.334);
    // Lower-is-worse, band 2 is [limit2, limit1]: K 26500 % 100 = 0 < 0? no -> band 2; 19169 % 2000.
    const ItemRange lowerWorse{5, 10, 3, 1, 1, 3};
    EXPECT_DOUBLE_EQ(DrawFirstValue(random, lowerWorse, 0, 0, 30, 0, 0), 1 + 1.169);
}

TEST(FirstValues, BandsFollowTheThresholds)
{
    base::Lcg random(20250615);
    const int draws = 100000;
    int bands[3] = {0, 0, 0};
    for (int k = 0; k < draws; ++k) {
        double v = DrawFirstValue(random, kHigherWorse, 0, 0, 30, 75, 90);
        ASSERT_GE(v, 1.0);
        ASSERT_LT(v, 4.0);
        double steps = (v - std::floor(v)) * 1000;
        ASSERT_NEAR(steps, std::round(steps), 1e-6) << "values lie on a grid of 0.001";
        ++bands[v < 2.0 ? 0 : (v < 3.0 ? 1 : 2)];
    }
    EXPECT_NEAR(bands[0] / double(draws), 0.75, 0.01);
    EXPECT_NEAR(bands[1] / double(draws), 0.15, 0.01);
    EXPECT_NEAR(bands[2] / double(draws), 0.10, 0.01);
}

TEST(FirstValues, SystemsAndItemsThatStayInsideTheBand)
{
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    base::Lcg random(7);
    auto insideShare = [&](int t, int i, int age, int t1, int t2) {
        GetSystemItems(t, names, ranges);
        const ItemRange& r = ranges[i];
        int inside = 0;
        for (int k = 0; k < 20000; ++k) {
            double v = DrawFirstValue(random, r, t, i, age, t1, t2);
            inside += v >= r.low && v < r.high;
        }
        return inside / 20000.0;
    };
    // Systems 3, 4, 6 and 11 turn band 1 into band 0: 90 % inside with 75/90.
    EXPECT_NEAR(insideShare(3, 0, 30, 75, 90), 0.90, 0.01);
    EXPECT_NEAR(insideShare(6, 1, 30, 75, 90), 0.90, 0.01);
    // System 12 item 4 always inside; system 11 inside for the under-35s only.
    EXPECT_EQ(insideShare(12, 4, 60, 40, 65), 1.0);
    EXPECT_EQ(insideShare(11, 0, 34, 40, 65), 1.0);
    EXPECT_NEAR(insideShare(11, 0, 35, 40, 65), 0.65, 0.01);
}

TEST(FirstValues, SideDrawsSplitEvenlyBelowAndAboveTheBand)
{
    // Thresholds 0/0 always leave band 0, so every draw of a both-sides or
    // standard-band item is a side draw: half below low, half above high.
    for (int mode : {2, 3}) {
        const ItemRange r{10, 20, 5, 25, static_cast<double>(mode), 3};
        base::Lcg random(4242);
        const int draws = 100000;
        int below = 0;
        for (int k = 0; k < draws; ++k) {
            double v = DrawFirstValue(random, r, 0, 0, 30, 0, 0);
            ASSERT_TRUE((v >= 5 && v < 10) || (v >= 20 && v < 25)) << v;
            below += v < 10;
        }
        EXPECT_NEAR(below / double(draws), 0.5, 0.01) << "mode " << mode;
    }
}

TEST(FirstValues, WideIntervalsReachOnlyTheirFirst32767Thousandths)
{
    base::Lcg random(99);
    const ItemRange wide{0, 100, 200, 300, 0, 3};
    double highest = 0;
    for (int k = 0; k < 50000; ++k) {
        double v = DrawFirstValue(random, wide, 0, 0, 30, 100, 100);
        highest = std::max(highest, v);
    }
    EXPECT_LE(highest, 32.767);
    EXPECT_GT(highest, 32.0);
    // An empty interval gives its lower end.
    const ItemRange empty{1.5, 1.5, 2, 3, 0, 3};
    EXPECT_EQ(DrawFirstValue(random, empty, 0, 0, 30, 100, 100), 1.5);
}

TEST(DriftValues, FollowTheDrawsAndPullBack)
{
    // Narrow band: step (41 % 99 + 1) / 1000 = 0.042; sign 18467 % 10 = 7 -> up; pull (6334 % 99 + 1) / 1000 = 0.098.
    base::Lcg random = SeededWithOne();
    EXPECT_DOUBLE_EQ(DriftValue(random, kHigherWorse, 1.5, 3), 1.5 + 3 * 0.042);
    random = SeededWithOne();
    EXPECT_DOUBLE_EQ(DriftValue(random, kHigherWorse, 3.95, 3), 4 - 0.098); // above limit2
    random = SeededWithOne();
    EXPECT_DOUBLE_EQ(DriftValue(random, kHigherWorse, 0.5, 0), 1 + 0.098); // below low, even without days

    // Wide band (high - low > 2): the second step draw (18467 % 150 + 5) / 1000 = 0.022 replaces the first;
    // sign 6334 % 10 = 4 -> down; pull (26500 % 99 + 1) / 1000 = 0.068.
    struct Case {
        ItemRange range;
        double previous;
        int days;
        double expected;
    };
    const Case cases[] = {
        {{0, 10, 12, 14, 0, 2}, 5.0, 10, 5.0 - 10 * 0.022},
        {{5, 10, 3, 1, 1, 2}, 1.1, 10, 1 + 0.068},      // mode 1 below limit2
        {{5, 10, 3, 1, 1, 2}, 10.5, 0, 10 - 0.068},     // mode 1 above high
        {{5, 10, 3, 12, 3, 2}, 12.1, 0, 12 - 0.068},    // mode 3 above limit2
        {{5, 10, 3, 12, 3, 2}, 3.1, 10, 3 + 0.068},     // mode 3 below limit1
        {{5, 10, 3, 12, 3, 2}, 11.9, 0, 11.9},          // inside the outer range: unchanged
    };
    for (const Case& c : cases) {
        random = SeededWithOne();
        EXPECT_DOUBLE_EQ(DriftValue(random, c.range, c.previous, c.days), c.expected) << c.previous;
    }
}

TEST(DriftValues, ValuesBetweenTheBandAndTheOuterLimitsStay)
{
    // Outside the normal band but inside the outer range: nothing is pulled back.
    // Narrow band, seed 1: step 0.042 up. Wide band: step 0.022 down.
    const struct {
        ItemRange range;
        double previous;
        int days;
        double expected;
    } cases[] = {
        {kHigherWorse, 3.2, 3, 3.2 + 3 * 0.042},              // mode 0, between limit1 and limit2
        {{5, 10, 3, 1, 1, 2}, 2.5, 10, 2.5 - 10 * 0.022},     // mode 1, between limit2 and limit1
        {{5, 10, 3, 12, 3, 2}, 4.0, 10, 4.0 - 10 * 0.022},    // mode 3, between limit1 and low
        {{5, 10, 3, 12, 2, 2}, 11.5, 0, 11.5},                // mode 2, between high and limit2
    };
    for (const auto& c : cases) {
        base::Lcg random = SeededWithOne();
        EXPECT_DOUBLE_EQ(DriftValue(random, c.range, c.previous, c.days), c.expected) << c.previous;
    }
    base::Lcg random = SeededWithOne();
    EXPECT_NEAR(DriftValue(random, kHigherWorse, 3.2, 3), 3.326, 1e-12);
}

TEST(DriftValues, DaysAreRoundedAndClamped)
{
    const double now = 45823.75;
    const double second = 1.0 / 86400;
    struct Case {
        std::optional<double> previous;
        int days;
    };
    const Case cases[] = {
        {now - 20, 10},
        {now - 3 + 0.4 * second, 3}, // within half a second of three days
        {now - 3 + 0.6 * second, 2},
        {now, 0},
        {now + 5, 0}, // dated in the future
        {std::nullopt, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriftDays(c.previous, now), c.days);
}

TEST(System8Values, DrawnTexts)
{
    base::Lcg random = SeededWithOne();
    EXPECT_EQ(reports::DrawSystem8Value03(random), "u0.11"); // 41 % 10
    EXPECT_EQ(reports::DrawSystem8Value05(random), "27%");   // 18467 % 30 + 10
    for (int k = 0; k < 1000; ++k) {
        std::string u = reports::DrawSystem8Value03(random);
        ASSERT_EQ(u.size(), 5u);
        ASSERT_EQ(u.substr(0, 4), "u0.1");
    }
}
