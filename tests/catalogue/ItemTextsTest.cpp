/*
 * Tests check the catalogue's per-item texts, namely descriptions, aliases and advice, both in the
 * arrays and through the GetSystem* accessors, which must return the same pointers or null.
 * Lengths are measured in code points. Plain texts must not carry markup, tabs, line breaks or
 * '%'. Advice arrays follow a fixed slot layout per system: a heading and two band texts per item
 * for systems 3, 4, 6 and 11, four slots per item for system 7 and one for system 8. Band texts
 * must quote the same low and high as the item's ItemRange, printed with its decimal count.
 */
#include "app/catalogue/ItemTexts.h"

#include "platform/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <string_view>

namespace {

// Length as the reader sees it: Unicode code points of the UTF-8 text.
size_t CodePoints(std::string_view text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a three-byte kana
    // counts once and ASCII counts byte for byte.
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string Where(int t, int i)
{
    return "system " + std::to_string(t) + " entry " + std::to_string(i);
}

// substr clamps to the text's length, so a prefix longer than the text just fails the comparison
// instead of throwing.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Band end as the page prints it: with the item's count of decimals.
std::string BandEnd(double value, const ItemRange& range)
{
    // Matches the headings' formatting: a range with decimals 0 and a band of 3348 to 3529 gives
    // "3348~3529", the text quoted in the heading at system 6 slot 0.
    return base::FormatFixed(value, static_cast<int>(range.decimals));
}

TEST(ItemDescriptions, EverySystemHasOnePlainParagraphPerItem)
{
    int total = 0;
    std::set<std::string> seen;
    // The seen set spans all systems, so a paragraph copied into two systems fails just like one
    // repeated within a system. 270 is the total item count the catalogue is held to.
    for (int t = 0; t < SystemCount; ++t) {
        const char* const* texts = nullptr;
        GetSystemDescriptions(t, texts);
        // ASSERT ends the test on a null array, because the loop below would dereference it.
        ASSERT_NE(texts, nullptr) << "system " << t;
        EXPECT_EQ(texts, ItemDescriptions[t]);
        for (int i = 0; i < ItemCounts[t]; ++i, ++total) {
            ASSERT_NE(texts[i], nullptr) << Where(t, i);
            const std::string text = texts[i];
            const size_t length = CodePoints(text);
            EXPECT_GE(length, 77u) << Where(t, i);
            EXPECT_LE(length, 312u) << Where(t, i);
            // Printed unescaped into pages and through format strings.
            EXPECT_EQ(text.find_first_of("<>&%\t\r\n"), std::string::npos) << Where(t, i);
            EXPECT_TRUE(seen.insert(text).second) << Where(t, i) << " repeats another";
        }
    }
    EXPECT_EQ(total, 270);
}

// Compares each text against every name in its system. A text may begin with a name followed by は
// or とは only when that name is its own item's; texts that open any other way are not checked.
TEST(ItemDescriptions, TextThatOpensWithAnItemNameNamesItsOwnItem)
{
    // Catches a description filed under the wrong item of its system.
    for (int t = 0; t < SystemCount; ++t) {
        for (int i = 0; i < ItemCounts[t]; ++i) {
            const std::string_view text = ItemDescriptions[t][i];
            for (int j = 0; j < ItemCounts[t]; ++j) {
                const std::string name = ItemNames[t][j];
                const bool opens = StartsWith(text, name + "は") || StartsWith(text, name + "とは");
                EXPECT_TRUE(!opens || i == j) << Where(t, i) << " opens with the name of item " << j;
            }
        }
    }
}

// Compares one entry in full, so any edit to the stored text fails here.
TEST(ItemDescriptions, ShortestTextIsKeptAsWritten)
{
    EXPECT_STREQ(ItemDescriptions[17][2],
                 "プロラクチンは、脳下垂体から分泌されるホルモンで、特に哺乳類において乳汁の分泌を促進"
                 "する重要な役割を果たします。授乳期の母乳生成に欠かせないホルモンです。");
}

// Both outputs are seeded with non-null arrays, so a null result proves the accessors overwrote
// them for each listed index, the int extremes included.
TEST(ItemTextAccessors, IndexesOutsideTheCatalogueGiveNull)
{
    for (int t : {-1, 40, 41, 79, 80, 98, INT_MIN, INT_MAX}) {
        const char* const* descriptions = ItemDescriptions[0];
        const char* const* aliases = ItemAliases[0];
        GetSystemDescriptions(t, descriptions);
        GetSystemAliases(t, aliases);
        EXPECT_EQ(descriptions, nullptr) << "t = " << t;
        EXPECT_EQ(aliases, nullptr) << "t = " << t;
    }
}

// For every system the alias accessor must return ItemAliases[t] itself, and that pointer must be
// non-null exactly for systems 0, 14 and 22.
TEST(ItemTextAccessors, OnlySystems0And14And22HaveAliases)
{
    for (int t = 0; t < SystemCount; ++t) {
        const char* const* aliases = ItemAliases[0];
        GetSystemAliases(t, aliases);
        EXPECT_EQ(aliases, ItemAliases[t]) << "system " << t;
        EXPECT_EQ(aliases != nullptr, t == 0 || t == 14 || t == 22) << "system " << t;
    }
}

// System 14's aliases are the 19 symbols in item order. Systems 0 and 22 each have one non-empty
// alias, at item 0 and item 6, and empty strings rather than null pointers everywhere else.
TEST(ItemAliases, ContentPerItem)
{
    const char* const elements[] = {"Ca", "Fe", "Zn", "Se", "P",  "K",  "Mg", "Cu", "Co", "Mn",
                                    "I",  "Ni", "F",  "Mo", "V",  "Sn", "Si", "Sr", "B"};
    ASSERT_EQ(ItemCounts[14], 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_STREQ(ItemAliases[14][i], elements[i]) << i;
    for (int i = 0; i < ItemCounts[0]; ++i)
        EXPECT_STREQ(ItemAliases[0][i], i == 0 ? "N" : "") << i;
    for (int i = 0; i < ItemCounts[22]; ++i)
        EXPECT_STREQ(ItemAliases[22][i], i == 6 ? "アスコルビン酸" : "") << i;
}

// Advice arrays must be non-null for each listed system and null for every other one.
TEST(ItemAdvice, OnlyTheSixAdviceSystemsHaveTexts)
{
    const std::set<int> withAdvice = {3, 4, 6, 7, 8, 11};
    for (int t = 0; t < SystemCount; ++t)
        EXPECT_EQ(ItemAdvice[t] != nullptr, withAdvice.count(t) == 1) << "system " << t;
}

// Slots follow each system's layout. In system 3, slots 0, 3, 6, 9 and 12 are item headings. In
// system 7 each item takes four slots: a heading, then three grades. System 8 has one slot per
// item.
TEST(ItemAdvice, FixedTextsAreExact)
{
    struct Case {
        int t;
        int slot;
        const char* text;
    };
    const Case cases[] = {
        {3, 0, "I. 血清グロブリン: A/G &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (126~159)"},
        {3, 1, "1. >159, 血清グロブリンより上の場合<br/>&nbsp;&nbsp;体内の免疫過多、硬変、肝炎、肝氣鬱滞、心気症からくる痛み、肝胆湿熱"},
        {3, 2, "2. <126, 血清グロブリンより下の場合<br/>&nbsp;&nbsp;中程度の肝臓並びに胆嚢関する違和感、肝気虚"},
        {3, 3, "II. 総ビリルビン量: TBIL &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (0.232~0.686)"},
        {3, 6, "III. アルカリホスファターゼ: ALP &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (0.082~0.342)"},
        {3, 9, "IV. 血清総胆汁酸: TBA &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (0.317~0.695)"},
        {3, 12, "V. ビリルビン: DBIL &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: (0.218~0.549)"},
        {4, 0, "I. インシュリン: &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: 2.845~4.017"},
        {4, 3, "II. 膵臓ポリペプチド (PP): &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: 3.210~6.854"},
        {4, 6, "III. グルカゴン: &nbsp;&nbsp;&nbsp;&nbsp; 健康基準: 2.412~2.974"},
        {6, 0, "I. 肺活量: VC   健康基準: (3348~3529)"},
        {6, 3, "II. 全肺気量: TLC   健康基準: (4301~4782)"},
        {6, 6, "III. 気道抵抗: RAM    健康基準: (1.374~1.709)"},
        {6, 9, "IV. 動脈血酸素含有量: PaCO2   健康基準: (17.903~21.012)"},
        {11, 0, "1. インシュリン 分泌係数:   健康基準: 2.967~3.528"},
        {11, 3, "2. 血糖 係数: BG   健康基準: 2.163~7.321"},
        {11, 6, "3. 尿糖 係数: GLL   健康基準: 2.204~2.819"},
        {8, 0, "1. 腰椎ヘルニア: 身体の一方か付近の隆起へ向かう腰椎線維周期、または髄核隆起を示します。"},
        {7, 0, "I. 脳組織血液供給状態: 脳に対する血液供給状態を反映"},
        {7, 1, "軽度の血液供給不足"},
        {7, 2, "中程度の血液供給不足"},
        {7, 3, "深刻な血液供給不足"},
        {7, 4, "II. 脳動脈硬化症: 動脈血流抵抗並びに脳動脈硬化症の度合いを反映"},
        {7, 5, "軽度の硬化"},
        {7, 6, "中程度の硬化"},
        {7, 7, "深刻な効果"},
        {7, 8, "III. 脳神経機能: 計算能力、理解能力、認識能力、配置能力、指揮能力や痴ほう症など"},
        {7, 9, "軽度の障害"},
        {7, 10, "中程度の障害"},
        {7, 11, "深刻な障害"},
        {7, 12, "IV. 感情指標: 脳細胞に対する外傷の度合いを反映"},
        {7, 13, "軽度"},
        {7, 14, "中度"},
        {7, 15, "深刻"},
        {7, 16, "V. 記憶指標(ZS): 記憶能力を反映"},
        {7, 17, "軽度の衰退"},
        {7, 18, "中程度の衰退"},
        {7, 19, "深刻な衰退"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ItemAdvice[c.t][c.slot], c.text) << Where(c.t, c.slot);
    // Slots 4 and 5 are the band texts of system 11's second item. Its heading in slot 3 quotes
    // 2.163~7.321, so the above text leads with >7.321 and the below text with <2.163; only these
    // openings are checked.
    EXPECT_TRUE(StartsWith(ItemAdvice[11][4], "1. >7.321, より上の場合<br/>&nbsp;(1)食後、"));
    EXPECT_TRUE(StartsWith(ItemAdvice[11][5], "2. <2.163, より下の場合<br/>&nbsp;(1)生理学上の: 空腹<br/>"));
}

// After "<br/>": "&nbsp;" once or twice (a plain space in system 4), then the findings.
void ExpectIndentedFindings(int t, int slot, std::string_view rest)
{
    if (t == 4) {
        ASSERT_TRUE(StartsWith(rest, " ")) << Where(t, slot);
        rest.remove_prefix(1);
    } else {
        int indents = 0;
        // Each &nbsp; is six bytes. All leading ones are stripped and counted, so three or more
        // still fail the count check.
        for (; StartsWith(rest, "&nbsp;"); ++indents)
            rest.remove_prefix(6);
        EXPECT_TRUE(indents == 1 || indents == 2) << Where(t, slot);
    }
    // There must be text after the indent, and it must not start with a further space.
    EXPECT_FALSE(rest.empty()) << Where(t, slot);
    EXPECT_FALSE(StartsWith(rest, " ")) << Where(t, slot);
}

// The opening of a band text: "1. >high, " or "2. <low, ", a phrase and "<br/>".
void ExpectBandText(int t, int slot, std::string_view text, std::string_view lead,
                    std::string_view phrase)
{
    // The same 31 to 395 code point bounds apply to the general insulin texts below.
    const size_t length = CodePoints(text);
    EXPECT_GE(length, 31u) << Where(t, slot);
    EXPECT_LE(length, 395u) << Where(t, slot);
    ASSERT_TRUE(StartsWith(text, lead)) << Where(t, slot) << " should open with " << lead;
    // The text up to the first <br/> is the phrase; the five bytes of <br/> are skipped before the
    // indent check.
    text.remove_prefix(lead.size());
    const size_t br = text.find("<br/>");
    ASSERT_NE(br, std::string_view::npos) << Where(t, slot);
    const std::string_view found = text.substr(0, br);
    if (phrase.empty()) {
        // A finding of its own in place of the usual phrase.
        EXPECT_FALSE(found.empty()) << Where(t, slot);
        EXPECT_NE(found, "より上の場合") << Where(t, slot);
        EXPECT_NE(found, "より下の場合") << Where(t, slot);
    } else {
        EXPECT_EQ(found, phrase) << Where(t, slot);
    }
    ExpectIndentedFindings(t, slot, text.substr(br + 5));
}

// For each item of systems 3, 4, 6 and 11, slot 3i is the heading and must quote the standard band
// as low~high. Slots 3i+1 and 3i+2 are the texts for values above high and below low.
TEST(ItemAdvice, BandTextsOpenWithTheItemsStandardBand)
{
    struct Phrases {
        int t;
        int item;
        const char* above;
        const char* below;
    };
    // Where the phrase differs from "より上の場合" / "より下の場合"; empty: a finding.
    const Phrases special[] = {
        {3, 0, "血清グロブリンより上の場合", "血清グロブリンより下の場合"},
        {3, 1, "総ビリルビン量より上の場合", "総ビリルビン量より下の場合"},
        {3, 4, "より上は陽性", "より下は陰性"},
        {6, 1, "", ""},
        {11, 2, "", ""},
    };
    for (int t : {3, 4, 6, 11}) {
        const char* const* names = nullptr;
        const ItemRange* ranges = nullptr;
        // Only the ranges are used here; names is filled but never read.
        GetSystemItems(t, names, ranges);
        ASSERT_NE(ranges, nullptr);
        for (int i = 0; i < ItemCounts[t]; ++i) {
            const ItemRange& r = ranges[i];
            const std::string low = BandEnd(r.low, r), high = BandEnd(r.high, r);
            const std::string_view heading = ItemAdvice[t][3 * i];
            EXPECT_NE(heading.find("健康基準: "), std::string_view::npos) << Where(t, 3 * i);
            EXPECT_NE(heading.find(low + "~" + high), std::string_view::npos) << Where(t, 3 * i);
            // Item 0 of system 4 still has its heading checked; only its two band texts are
            // skipped.
            if (t == 4 && i == 0)
                continue; // general texts, below
            std::string above = "より上の場合", below = "より下の場合";
            // An entry in special replaces both phrases for its item. An empty phrase makes
            // ExpectBandText accept any finding other than the two generic phrases.
            for (const Phrases& p : special)
                if (p.t == t && p.item == i)
                    above = p.above, below = p.below;
            // For system 11 item 1 the leads are "1. >7.321, " and "2. <2.163, ", built from
            // BandEnd with the item's decimals.
            ExpectBandText(t, 3 * i + 1, ItemAdvice[t][3 * i + 1], "1. >" + high + ", ", above);
            ExpectBandText(t, 3 * i + 2, ItemAdvice[t][3 * i + 2], "2. <" + low + ", ", below);
        }
    }
}

// Slots 1 and 2 of system 4 open with "1. " and "2. " followed directly by text, with no
// comparison sign or space, and still need the <br/> and the indented findings.
TEST(ItemAdvice, GeneralTextsOfInsulinAreNumberedWithoutABand)
{
    for (int n : {1, 2}) {
        std::string_view text = ItemAdvice[4][n];
        const size_t length = CodePoints(text);
        EXPECT_GE(length, 31u) << n;
        EXPECT_LE(length, 395u) << n;
        const std::string number = std::to_string(n) + ". ";
        ASSERT_TRUE(StartsWith(text, number)) << n;
        text.remove_prefix(number.size());
        EXPECT_FALSE(StartsWith(text, ">") || StartsWith(text, "<") || StartsWith(text, " ")) << n;
        const size_t br = text.find("<br/>");
        ASSERT_NE(br, std::string_view::npos) << n;
        ExpectIndentedFindings(4, n, text.substr(br + 5));
    }
}

// System 8 numbers its texts from 1 and names the item after the number: slot 0 opens with "1. ",
// then ItemNames[8][0], then ": ".
TEST(ItemAdvice, System8TextsAreNumberedByItemName)
{
    for (int i = 0; i < ItemCounts[8]; ++i) {
        const std::string_view text = ItemAdvice[8][i];
        const std::string lead = std::to_string(i + 1) + ". " + ItemNames[8][i] + ": ";
        EXPECT_TRUE(StartsWith(text, lead)) << i;
        EXPECT_GT(text.size(), lead.size()) << i;
        const size_t length = CodePoints(text);
        EXPECT_GE(length, 46u) << i;
        EXPECT_LE(length, 119u) << i;
    }
}

TEST(ItemAdvice, NoTextCarriesAPercentSign)
{
    // Advice and aliases are filled into format strings; a stray "%" there
    // would be read as a conversion by any writer that formats twice.
    const int slotsPerItem[SystemCount] = {0, 0, 0, 3, 3, 0, 3, 4, 1, 0, 0, 3};
    for (int t = 0; t < SystemCount; ++t) {
        for (int k = 0; ItemAdvice[t] && k < slotsPerItem[t] * ItemCounts[t]; ++k)
            EXPECT_EQ(std::string_view(ItemAdvice[t][k]).find('%'), std::string_view::npos) << Where(t, k);
        for (int i = 0; ItemAliases[t] && i < ItemCounts[t]; ++i)
            EXPECT_EQ(std::string_view(ItemAliases[t][i]).find('%'), std::string_view::npos) << Where(t, i);
    }
}

} // namespace
