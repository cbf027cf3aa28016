/*
 * Checks the HTML that FormatStandardBlock and FormatExplanationBlock build for a system number
 * against the catalogue's own item names, ranges, advice and description texts. The System helper
 * fetches a system's item names and ranges through GetSystemItems. CountOf counts repeated rows,
 * so expected counts come from ItemCounts rather than fixed numbers. Numbers outside the
 * catalogued systems yield empty strings.
 */
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/Grading.h"
#include "app/catalogue/ItemTexts.h"
#include "app/reports/HtmlFragments.h"
#include "app/reports/StandardBlocks.h"
#include "platform/base/NumberFormat.h"
#include "tests/reports/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// GetSystemItems fills names and ranges, and both are indexed by item number.
struct System {
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    explicit System(int t) { GetSystemItems(t, names, ranges); }
};

// Spacer row between items of a range block. A block has one per item plus one more just before
// the closing table tag.
const std::string kItemGap = "<TR><TD colspan=3 height=8> </TD></TR>";

} // namespace

TEST(StandardBlocks, ReportsBeyondTheSystemsGetNoBlocks)
{
    // Each of these numbers, negative or beyond the systems, must give an empty standard block and
    // an empty explanation block.
    for (int t : {-1, 40, 41, 42, 79, 80, 98}) {
        EXPECT_EQ(FormatStandardBlock(t), "") << t;
        EXPECT_EQ(FormatExplanationBlock(t), "") << t;
    }
}

TEST(StandardBlocks, RangeSystemsListEveryItemUnderTheLegend)
{
    System s0(0);
    std::string block = FormatStandardBlock(0);
    // rfind with position 0 can only match at the start, so this checks that the block opens with
    // the legend.
    EXPECT_EQ(block.rfind(FormatLegend(), 0), 0u);
    EXPECT_EQ(CountOf(block, kItemGap), ItemCounts[0] + 1);
    // The last 8 characters are "</TABLE>", and the final spacer row comes directly before them.
    EXPECT_EQ(block.substr(block.size() - kItemGap.size() - 8), kItemGap + "</TABLE>");
    std::array<std::string, 4> labels;
    FormatRangeLabels(&s0.ranges[0], labels, false);
    EXPECT_NE(block.find("<TR align=middle><TD>" + std::string(s0.names[0]) + ":</TD><TD>" + labels[0] + "</TD><TD>" +
                         labels[1] + "</TD></TR><TR align=middle><TD>&nbsp;</TD><TD>" + labels[2] + "</TD><TD>" +
                         labels[3] + "</TD></TR><TR>" + kItemGap),
              std::string::npos);

    // The standard-band item (system 12 item 4) prints three decimals and its own words.
    System s12(12);
    const ItemRange& ph = s12.ranges[4];
    ASSERT_EQ(ph.mode, 3);
    std::string low = base::FormatFixed(ph.low, 3), high = base::FormatFixed(ph.high, 3);
    EXPECT_NE(FormatStandardBlock(12).find("<TD>" + std::string(s12.names[4]) + ":</TD><TD colspan=2>" + low + " - " +
                                           high + " (通常)</TD></TR><TR align=middle><TD>&nbsp;</TD><TD>>" + high +
                                           " (アルカリ性)</TD><TD><" + low + " (酸性)</TD></TR>"),
              std::string::npos);
    // Checks for three decimals: "7.000" has its '.' at index 1 and size 5, and 5 minus 1 is 4.
    EXPECT_EQ(low.size() - low.find('.'), 4u);
}

TEST(StandardBlocks, AdviceSystems)
{
    // Three advice texts per item under "検査項目の説明".
    std::string s3 = FormatStandardBlock(3);
    EXPECT_EQ(s3.rfind(FormatSectionTitle(0, 0), 0), 0u);
    // Advice blocks have one spacer per item, with no trailing one, and end directly in the
    // closing table tag.
    EXPECT_EQ(CountOf(s3, "<TR><TD colspan=2 height=8> </TD></TR>"), ItemCounts[3]);
    EXPECT_NE(s3.find(std::string("<TR><TD colspan=2>") + ItemAdvice[3][0] + "</TD></TR><TR><TD>&nbsp;</TD><TD>" +
                      ItemAdvice[3][1] + "</TD></TR><TR><TD>&nbsp;</TD><TD>" + ItemAdvice[3][2] + "</TD></TR>"),
              std::string::npos);
    EXPECT_EQ(s3.substr(s3.size() - 8), "</TABLE>");

    // System 7: each grade description beside its short range label.
    System s7(7);
    std::array<std::string, 4> labels;
    FormatRangeLabels(&s7.ranges[0], labels, true);
    std::string s7block = FormatStandardBlock(7);
    EXPECT_EQ(s7block.rfind(FormatSectionTitle(1, 0), 0), 0u);
    // Advice texts 1 to 3 sit beside range labels 0 to 2, so each text index is one ahead of its
    // label.
    EXPECT_NE(s7block.find(std::string("<TD width=20%>&nbsp;</TD><TD width=30%>") + ItemAdvice[7][1] +
                           "</TD><TD width=50%>" + labels[0] + "</TD></TR><TR align=left><TD>&nbsp;</TD><TD>" +
                           ItemAdvice[7][2] + "</TD><TD>" + labels[1] + "</TD></TR><TR align=left><TD>&nbsp;</TD><TD>" +
                           ItemAdvice[7][3] + "</TD><TD>" + labels[2] + "</TD></TR>"),
              std::string::npos);

    // System 8: its four advice texts, one per row.
    std::string s8 = FormatStandardBlock(8);
    EXPECT_NE(s8.find("<STRONG>検査項目の説明:</STRONG>"), std::string::npos);
    EXPECT_EQ(CountOf(s8, "<TR><TD height=8> </TD></TR><TR align=left><TD>"), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(s8.find(std::string("<TD>") + ItemAdvice[8][i] + "</TD>"), std::string::npos) << i;
}

TEST(ExplanationBlock, NamesAliasesAndDescriptions)
{
    System s0(0);
    std::string block = FormatExplanationBlock(0);
    EXPECT_EQ(block.rfind(FormatSectionTitle(2, 0), 0), 0u);
    // One xtable per item. An aliased name prints as name(alias), so counting "):</B>" counts
    // aliased items: 19 in system 14 and none in system 1.
    EXPECT_EQ(CountOf(block, "<TABLE class=xtable"), ItemCounts[0]);
    EXPECT_NE(block.find("<TR><TD><B>" + std::string(s0.names[0]) + "(N):</B></TD></TR><TR><TD>" +
                         ItemDescriptions[0][0] + "</TD></TR></TABLE>"),
              std::string::npos);
    EXPECT_NE(block.find("<TR><TD><B>" + std::string(s0.names[1]) + ":</B></TD></TR>"), std::string::npos);
    EXPECT_EQ(CountOf(FormatExplanationBlock(14), "):</B>"), 19);
    EXPECT_EQ(CountOf(FormatExplanationBlock(1), "):</B>"), 0);
}
