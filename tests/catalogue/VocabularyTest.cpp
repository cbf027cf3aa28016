/*
 * Tests check the shared vocabulary arrays. Each fixed-size array must be completely filled with
 * non-empty strings, and words repeated across arrays must stay identical. Selected
 * body-composition texts must keep their exact wording, length and number of '%' signs.
 */
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/Grading.h"
#include "app/catalogue/Vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

namespace {

// Characters as the reader sees them: UTF-8 lead bytes.
std::size_t CountCharacters(const std::string& text)
{
    // Counts UTF-8 lead bytes, so a multi-byte character counts once.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A fixed-size array whose initialiser is one entry short compiles and leaves a
// null pointer at the end.
TEST(Vocabulary, NoEntryIsMissing)
{
    // Each span takes its array's declared size, so the loop reaches the final slot that an
    // incomplete initialiser would leave null.
    const std::span<const char* const> arrays[] = {
        ReportTitles,          ExamineeLabels,         ResultHeaders,         SectionHeaders,
        BodyCompositionTitles, BodyCompositionComponents, BodyCompositionLabels,
        BodyCompositionIndexes, BodyCompositionClasses, BodyCompositionControls,
        BodyCompositionTexts,  LevelWords,             LevelColors,           ItemRangeTexts8,
    };
    for (std::size_t a = 0; a < std::size(arrays); ++a)
        for (std::size_t k = 0; k < arrays[a].size(); ++k) {
            ASSERT_NE(arrays[a][k], nullptr) << "array " << a << " entry " << k;
            EXPECT_NE(arrays[a][k][0], '\0') << "array " << a << " entry " << k;
        }
}

// Some strings appear in two arrays (SectionHeaders 1 and 3, and ResultHeaders 3 with
// SectionHeaders 0), and each pair is held to the same text.
TEST(Vocabulary, SharedWordingAndDisclaimer)
{
    EXPECT_STREQ(ReportTitles[3], "本測定結果は参照目的であり、診断の結果ではありません。");
    EXPECT_STREQ(SectionHeaders[1], "参照基準");
    EXPECT_STREQ(SectionHeaders[3], "参照基準");
    EXPECT_STREQ(ResultHeaders[3], "測定結果");
    EXPECT_STREQ(SectionHeaders[0], "測定結果");
    EXPECT_STREQ(SectionHeaders[5], "健康動向の問題について");
    EXPECT_STREQ(ExamineeLabels[5], "男性");
    EXPECT_STREQ(ExamineeLabels[6], "女性");
}

TEST(Vocabulary, BodyCompositionSpotChecks)
{
    EXPECT_STREQ(BodyCompositionComponents[10], "体脂肪");
    EXPECT_STREQ(BodyCompositionLabels[16], "女性");
    EXPECT_STREQ(BodyCompositionIndexes[12], "BMR (単位：カロリー)");
    EXPECT_STREQ(BodyCompositionClasses[20], "シンメトリー（対称性）");
    EXPECT_STREQ(BodyCompositionClasses[22], "アンバランス型");
    EXPECT_STREQ(BodyCompositionControls[3], "筋肉管理");
    EXPECT_STREQ(BodyCompositionTexts[3],
                 "&nbsp;&nbsp;&nbsp;&nbsp;男性: (身長(cm)-80)*70%<br/>&nbsp;&nbsp;&nbsp;&nbsp;女性: (身長(cm)-70)*60%");
    EXPECT_STREQ(BodyCompositionTexts[13], "標準: >=70は合格,>=80は良好 ,>=90 優秀.");
}

// Lengths are code points counted by CountCharacters, and rfind(opening, 0) can only match at
// position 0, so it works as a prefix test. The '%' count covers the whole text, so entry 4's two
// signs must be the ones in its opening and the other entries must have none.
TEST(Vocabulary, OwnExplanationParagraphs)
{
    struct Case {
        int index;
        std::size_t characters;
        std::string opening;
        std::size_t percents; // only those of the opening
    };
    const Case cases[] = {
        {4, 207, "筋肉は体重の35%-48%を占めます。", 2},
        {8, 282, "&nbsp;&nbsp;&nbsp;&nbsp;基礎代謝とは", 0},
        {11, 91, "3. 脂肪管理: 標準的な脂肪量との差。", 0},
    };
    for (const Case& c : cases) {
        const std::string text = BodyCompositionTexts[c.index];
        EXPECT_EQ(CountCharacters(text), c.characters) << c.index;
        EXPECT_EQ(text.rfind(c.opening, 0), 0u) << c.index;
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '%')), c.percents)
            << c.index;
    }
}

} // namespace
