/*
 * Checks the catalogue's fixed tables: the item count of each system, every ItemRanges record, the
 * item names, the texts that system 8 has in place of ranges, and GetSystemItems. ItemCounts[t]
 * gives the length of both ItemNames[t] and ItemRanges[t]. Totals, sets of unusual items and a few
 * exact records catch a row that is lost, doubled or mistyped.
 */
#include "app/catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>

namespace {

using ItemKey = std::pair<int, int>;

// Every range record of the catalogue with its (system, item).
template <typename F>
void ForEachRange(F f)
{
    // A system whose range array is null is skipped, so its items add no records.
    for (int t = 0; t < SystemCount; ++t) {
        if (ItemRanges[t] == nullptr)
            continue;
        for (int i = 0; i < ItemCounts[t]; ++i)
            f(t, i, ItemRanges[t][i]);
    }
}

TEST(Catalogue, ItemCountsPerSystem)
{
    // One count for each of the 40 systems; they sum to 270.
    const int expected[SystemCount] = {15, 5, 5, 5, 3, 4, 4, 5, 4, 5, 5, 3, 5, 4, 19, 3, 3, 9, 10, 7,
                                       9, 5, 10, 10, 5, 8, 8, 13, 6, 5, 14, 4, 4, 4, 16, 7, 7, 4, 4, 4};
    int total = 0;
    for (int t = 0; t < SystemCount; ++t) {
        EXPECT_EQ(ItemCounts[t], expected[t]) << "system " << t;
        total += ItemCounts[t];
    }
    EXPECT_EQ(total, 270);
}

// The totals below are known independently of the item table and catch a row
// lost, doubled or mistyped on its way into the table.
TEST(Catalogue, RangeRecordTotals)
{
    int records = 0;
    int modes[4] = {};
    int decimals[4] = {}; // by decimals 0, 2, 3 -> index 0, 2, 3
    std::set<ItemKey> mode2, mode3, decimals0, decimals2;
    ForEachRange([&](int t, int i, const ItemRange& r) {
        ++records;
        const int mode = static_cast<int>(r.mode);
        const int places = static_cast<int>(r.decimals);
        // These two checks hold only if mode and decimals have no fractional part for the int cast
        // to drop.
        ASSERT_EQ(r.mode, mode) << t << "/" << i;
        ASSERT_EQ(r.decimals, places) << t << "/" << i;
        ASSERT_TRUE(mode >= 0 && mode <= 3) << t << "/" << i;
        ASSERT_TRUE(places == 0 || places == 2 || places == 3) << t << "/" << i;
        ++modes[mode];
        ++decimals[places];
        if (mode == 2)
            mode2.insert({t, i});
        if (mode == 3)
            mode3.insert({t, i});
        if (places == 0)
            decimals0.insert({t, i});
        if (places == 2)
            decimals2.insert({t, i});
    });
    // 270 items less the 4 of system 8, which has no ranges, gives 266.
    EXPECT_EQ(records, 266);
    // The modes split the 266 records as 104 + 145 + 1 + 16, and the decimals split them as 259 +
    // 4 + 3.
    EXPECT_EQ(modes[0], 104);
    EXPECT_EQ(modes[1], 145);
    EXPECT_EQ(modes[2], 1);
    EXPECT_EQ(modes[3], 16);
    EXPECT_EQ(decimals[3], 259);
    EXPECT_EQ(decimals[0], 4);
    EXPECT_EQ(decimals[2], 3);

    EXPECT_EQ(mode2, (std::set<ItemKey>{{0, 12}}));
    // Mode 3 is item 12/4 plus every item of systems 3, 4, 6 and 11: 1 + 5 + 3 + 4 + 3 = 16.
    std::set<ItemKey> standard{{12, 4}};
    for (int t : {3, 4, 6, 11})
        for (int i = 0; i < ItemCounts[t]; ++i)
            standard.insert({t, i});
    EXPECT_EQ(mode3, standard);
    EXPECT_EQ(decimals0, (std::set<ItemKey>{{3, 0}, {6, 0}, {6, 1}, {10, 0}}));
    EXPECT_EQ(decimals2, (std::set<ItemKey>{{2, 0}, {7, 0}, {9, 0}}));
}

TEST(Catalogue, EveryRecordOrdersItsLimitsStrictly)
{
    ForEachRange([](int t, int i, const ItemRange& r) {
        // In mode 0 both limits lie above the low..high range, in mode 1 both lie below it, and in
        // the other modes one lies on each side.
        switch (static_cast<int>(r.mode)) {
        case 0:
            EXPECT_TRUE(r.low < r.high && r.high < r.limit1 && r.limit1 < r.limit2) << t << "/" << i;
            break;
        case 1:
            EXPECT_TRUE(r.limit2 < r.limit1 && r.limit1 < r.low && r.low < r.high) << t << "/" << i;
            break;
        default:
            EXPECT_TRUE(r.limit1 < r.low && r.low < r.high && r.high < r.limit2) << t << "/" << i;
            break;
        }
    });
}

TEST(Catalogue, RecordsHoldTheirValuesExactly)
{
    struct Case {
        int t, i;
        ItemRange r;
    };
    // Fields in the order low, high, limit1, limit2, mode, decimals. The values are compared with
    // ==, so each must be stored exactly as written.
    const Case cases[] = {
        {0, 0, {48.264, 65.371, 69.645, 73.673, 0, 3}},
        {0, 12, {11.719, 18.418, 8.481, 21.274, 2, 3}},
        {6, 0, {3348, 3529, 3272, 3601, 3, 0}},
        {7, 0, {143.37, 210.81, 110.24, 100.41, 1, 2}},
        {12, 4, {7.35, 7.45, 7.34, 7.46, 3, 3}},
        {39, 3, {0.15, 0.24, 0.343, 0.557, 0, 3}},
    };
    for (const Case& c : cases) {
        const ItemRange& r = ItemRanges[c.t][c.i];
        EXPECT_EQ(r.low, c.r.low) << c.t << "/" << c.i;
        EXPECT_EQ(r.high, c.r.high) << c.t << "/" << c.i;
        EXPECT_EQ(r.limit1, c.r.limit1) << c.t << "/" << c.i;
        EXPECT_EQ(r.limit2, c.r.limit2) << c.t << "/" << c.i;
        EXPECT_EQ(r.mode, c.r.mode) << c.t << "/" << c.i;
        EXPECT_EQ(r.decimals, c.r.decimals) << c.t << "/" << c.i;
    }
}

TEST(Catalogue, NamesKeepSpacesSlashesAndBrackets)
{
    struct Case {
        int t, i;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "血液粘稠度"},
        {0, 5, "心筋血液消費（量）"},
        {3, 4, "ビリルビン (DBIL)"},
        {5, 2, "血液尿素窒素(BUN) 指標"},
        {6, 0, "肺活量 VC"},
        {11, 2, "尿糖 係数"},
        {12, 4, "PH"},
        {13, 2, "たばこ/ ニコチン"},
        {36, 2, "トリグリセリド（中性脂肪）(TG)"},
        {39, 3, "クレアチンホルモン"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ItemNames[c.t][c.i]), c.name) << c.t << "/" << c.i;

    // Every name is non-empty and has no space at either end.
    for (int t = 0; t < SystemCount; ++t)
        for (int i = 0; i < ItemCounts[t]; ++i) {
            const std::string name = ItemNames[t][i];
            EXPECT_FALSE(name.empty()) << t << "/" << i;
            EXPECT_NE(name.front(), ' ') << t << "/" << i;
            EXPECT_NE(name.back(), ' ') << t << "/" << i;
        }
}

TEST(Catalogue, SystemEightHasNamesAndFixedTextsInPlaceOfRanges)
{
    const char* const names[] = {"腰椎ヘルニア", "肩筋肉の接着度", "四肢循環限界", "靭帯年齢"};
    const char* const texts[] = {"方向なし", "< u0.2", "+", "10%-40%"};
    ASSERT_EQ(ItemCounts[8], 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(ItemNames[8][i], names[i]);
        EXPECT_STREQ(ItemRangeTexts8[i], texts[i]);
    }
    EXPECT_EQ(ItemRanges[8], nullptr);
}

TEST(Catalogue, GetSystemItemsHandsOutTheSystemsArrays)
{
    for (int t = 0; t < SystemCount; ++t) {
        const char* const* names = nullptr;
        const ItemRange* ranges = nullptr;
        GetSystemItems(t, names, ranges);
        EXPECT_EQ(names, ItemNames[t]) << t;
        ASSERT_NE(names, nullptr) << t;
        // System 8 has names, but its range pointer is null.
        if (t == 8) {
            EXPECT_EQ(ranges, nullptr);
        } else {
            EXPECT_NE(ranges, nullptr) << t;
            EXPECT_EQ(ranges, ItemRanges[t]) << t;
        }
    }
}

TEST(Catalogue, GetSystemItemsOutsideTheSystemsClearsBothPointers)
{
    // Values below zero and from SystemCount up, including the extremes of int.
    for (int t : {-1, 40, 41, 1000, INT_MIN, INT_MAX}) {
        // Stale values from an earlier call must not survive.
        const char* const* names = ItemNames[0];
        const ItemRange* ranges = ItemRanges[0];
        GetSystemItems(t, names, ranges);
        EXPECT_EQ(names, nullptr) << t;
        EXPECT_EQ(ranges, nullptr) << t;
    }
}

} // namespace
