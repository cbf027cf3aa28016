/*
 * Checks UTF-8 to UTF-16 conversion: Japanese text and a four-byte emoji survive the round trip,
 * and each invalid or cut-short byte becomes U+FFFD.
 */
#include "platform/base/Utf.h"

#include <gtest/gtest.h>

TEST(Utf, RoundTripsJapaneseAndAstral)
{
    const std::string text = "血液粘稠度 <br/>&nbsp; 😀 abc";
    const std::u16string wide = base::Utf8ToUtf16(text);
    EXPECT_EQ(wide[0], u'血');
    EXPECT_EQ(base::Utf16ToUtf8(wide), text);
}

TEST(Utf, BrokenBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(base::Utf8ToUtf16("a\xff" "b"), u"a\uFFFDb");
    EXPECT_EQ(base::Utf8ToUtf16("\xe3\x81"), u"\uFFFD\uFFFD");
}
