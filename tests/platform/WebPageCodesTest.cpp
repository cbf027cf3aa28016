/*
 * Checks how page codes for print headers and footers expand against fixed page facts, and how &b
 * splits the result into left, centre and right.
 */
#include "platform/web/PageCodes.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* text;
    const char* left;
    const char* center;
    const char* right;
};

TEST(PageCodes, ExpandsCodesAndSplitsAtAlignmentMarks)
{
    web::PageFacts facts;
    facts.title = QStringLiteral("健康 A&bB");
    facts.url = QStringLiteral("file:///data/Temp/ResultOne.htm");
    facts.date = QDate(2024, 3, 5);
    facts.time = QTime(9, 7, 8);
    facts.page = 2;
    facts.pageCount = 3;

    // Traced: one &b gives left and right, two give all three, and a fourth part joins the right
    // ("cd"); && is a literal ampersand, so "&&b" does not split; a &b inside the expanded title
    // stays text.
    const Case cases[] = {
        {"classic header", "&w&bPage &p of &P", "健康 A&bB", "", "Page 2 of 3"},
        {"classic footer", "&u&b&d", "file:///data/Temp/ResultOne.htm", "", "2024/03/05"},
        {"dates and times", "&D &t &T", "2024年3月5日 9:07:08 09:07:08", "", ""},
        {"centred", "&b中央&b", "", "中央", ""},
        {"right", "&b右", "", "", "右"},
        {"empty centred", "&b&b", "", "", ""},
        {"more than three parts", "a&bb&bc&bd", "a", "b", "cd"},
        {"literal ampersand", "&&b 100&&&", "&b 100&&", "", ""},
        {"unknown code kept", "&x&Z", "&x&Z", "", ""},
        {"empty", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const web::PageBand band = web::ExpandPageCodes(QString::fromUtf8(c.text), facts);
        EXPECT_EQ(band.left, QString::fromUtf8(c.left)) << c.name;
        EXPECT_EQ(band.center, QString::fromUtf8(c.center)) << c.name;
        EXPECT_EQ(band.right, QString::fromUtf8(c.right)) << c.name;
    }
}

} // namespace
