/*
 * Drives the parser and the low-level readers over corvelle::Input. A table of texts checks
 * acceptance and written form in fullload, array and dictionary modes; other tests cover
 * obj/endobj reading, the nesting bound, where ParseFirstValue stops, stream data boundaries with
 * /Length repair, an indirect /Length that requests a retry, ReadInteger, MatchKeyword, and the
 * literal and hex string codecs. Parsed and Written turn text into an item and back into bytes, so
 * each case states both what is accepted and how it is rewritten.
 */
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

namespace fonttool_test {
namespace {

using corvelle::Input;

// In array and dictionary modes the text starts after the opening bracket and must end with the
// closing one, as "1 2]" does.
struct ParseCase {
    const char* text;
    PDF::Type mode;
    bool ok;
    const char* written; // the children as the writer puts them, when ok
};

TEST(FonttoolParser, TokensAndNesting)
{
    // Rules shown here: empty hex "<>" is refused, reference numbers must be positive, a repeated
    // dictionary key keeps its last value, "Tf" is accepted but "T*" is not, a lone closing
    // bracket fails, and the writer drops spaces next to delimiters and puts CR LF around an
    // object body.
    const ParseCase cases[] = {
        {"<< >>", PDF::Type::fullload, true, "<<>>"},
        {"<>", PDF::Type::fullload, false, ""},
        {"< >", PDF::Type::fullload, false, ""},
        {"<4>", PDF::Type::fullload, true, "<4>"},
        {"<4x>", PDF::Type::fullload, false, ""},
        {"/ x", PDF::Type::fullload, false, ""},
        {"/A#20B 1", PDF::Type::fullload, true, "/A#20B 1"},
        {"[1 0 R]", PDF::Type::fullload, true, "[1 0 R]"},
        {"[0 0 R]", PDF::Type::fullload, false, ""},
        {"[-1 0 R]", PDF::Type::fullload, false, ""},
        {"[1 %c\n0 R]", PDF::Type::fullload, true, "[1 0 R]"},
        {"BT /F1 12 Tf", PDF::Type::fullload, true, "BT/F1 12 Tf"},
        {"T*", PDF::Type::fullload, false, ""},
        {"%abc\r\n1", PDF::Type::fullload, true, "%abc\r\n1"},
        {"5. .5 -3 +4", PDF::Type::fullload, true, "5. .5 -3 +4"},
        {"1.2.3", PDF::Type::fullload, false, ""},
        {"- 1", PDF::Type::fullload, false, ""},
        {"(a(b)c) (\\)) (x\\\r\ny)", PDF::Type::fullload, true, "(a(b)c)(\\))(x\\\r\ny)"},
        {"(ab", PDF::Type::fullload, false, ""},
        {"(ab\\", PDF::Type::fullload, false, ""},
        {"<</A 1/A 2>>", PDF::Type::fullload, true, "<</A 2>>"},
        {"<</A>>", PDF::Type::fullload, false, ""},
        {"<<1 2>>", PDF::Type::fullload, false, ""},
        {"]", PDF::Type::fullload, false, ""},
        {">>", PDF::Type::fullload, false, ""},
        {"> ", PDF::Type::fullload, false, ""},
        {"true false null foo", PDF::Type::fullload, true, "true false null foo"},
        {"1 0 R R", PDF::Type::fullload, true, "1 0 R R"},
        {"1 0 obj 5 endobj", PDF::Type::fullload, true, "1 0 obj\r\n5\r\nendobj\r\n"},
        {"1 0 obj 5", PDF::Type::fullload, false, ""},
        {"1 2]", PDF::Type::array, true, "1 2"},
        {"1 2", PDF::Type::array, false, ""},
        {"foo]", PDF::Type::array, false, ""},
        {"true]", PDF::Type::array, true, "true"},
        {"/A foo>>", PDF::Type::dictionary, false, ""},
    };
    for (const ParseCase& c : cases) {
        bool ok = false;
        const PDF::Item item = Parsed(c.text, c.mode, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // Only a fullload result holds a list of children to write back; in the other modes the
        // test checks just the type.
        if (ok && c.mode == PDF::Type::fullload) {
            EXPECT_EQ(Written(item), c.written) << c.text;
        } else if (ok) {
            EXPECT_EQ(item.type, c.mode) << c.text;
        }
    }
    // An odd hex digit is padded with zero, so "<4>" decodes to the byte 0x40.
    EXPECT_EQ(Parsed("<4>", PDF::Type::fullload).items.at(0).GetBinary(), "\x40");
}

TEST(FonttoolParser, ObjectReading)
{
    PDF pdf;
    bool ok = false;
    {
        Input in(std::string_view("%c\n3 0 obj 5 endobj"));
        const auto object = pdf.GetObject(3);
        // Object reading skips the leading comment and needs "N G obj ... endobj"; the bad texts
        // below add a stray leading number, drop endobj, or have endobj alone.
        ok = object->Parse(PDF::Type::objectreading, in);
        EXPECT_TRUE(ok);
        EXPECT_EQ(object->type, PDF::Type::object);
        EXPECT_EQ(object->number, 3);
        ASSERT_EQ(object->items.size(), 1u);
        EXPECT_EQ(object->AsObject().AsInteger(), 5);
    }
    for (const char* bad : {"7 3 0 obj 5 endobj", "3 0 obj 5", "endobj"}) {
        Input in{std::string_view(bad)};
        PDF::Item item(&pdf);
        EXPECT_FALSE(item.Parse(PDF::Type::objectreading, in)) << bad;
    }
}

TEST(FonttoolParser, NestingIsBounded)
{
    // 600 levels are refused and 400 accepted, so the depth limit lies between them.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    const std::string fair = std::string(400, '[') + std::string(400, ']');
    bool ok = true;
    Parsed(deep, PDF::Type::fullload, &ok);
    EXPECT_FALSE(ok);
    Parsed(fair, PDF::Type::fullload, &ok);
    EXPECT_TRUE(ok);
}

TEST(FonttoolParser, FirstValueMatchesAFullParse)
{
    // Reading stops as soon as nothing after can change the first value.
    const struct {
        const char* text;
        std::size_t stop;
    } cases[] = {
        {"5 0 R 7 8", 6},
        {"5 %c\n0 R 9", 9},
        {"5 6 7 R", 6},
        {"5 (x) R", 6},
        {"<</A 1>> 2 0 R", 9},
        {"<</A 1>> %c\nstream\nab\nendstream 3", 32},
        {"<</A 1>>streams 1", 8},
        {"%c\n1 2", 5},
        {"(x) 1 0 obj 2 endobj", 4},
        {"[1] 2", 4},
    };
    // stop is the input offset after ParseFirstValue. For "5 6 7 R" it is 6, after the 7: "5 6"
    // could still start a reference until the third token proves it is not R. In "<</A 1>>streams
    // 1" it is 8, since "streams" is not the stream keyword.
    for (const auto& c : cases) {
        Input all{std::string_view(c.text)};
        PDF::Item full;
        full.Parse(PDF::Type::fullload, all);
        Input first{std::string_view(c.text)};
        PDF::Item head;
        head.ParseFirstValue(first);
        ASSERT_FALSE(head.items.empty()) << c.text;
        EXPECT_EQ(Written(head.items.front()), Written(full.items.front())) << c.text;
        EXPECT_EQ(first.Tell(), c.stop) << c.text;
    }
}

// Stream objects: the data starts after the line end that follows "stream".
TEST(FonttoolParser, StreamData)
{
    const struct {
        const char* what;
        std::string text;
        const char* data;
        const char* length;
    } cases[] = {
        {"CR LF both sides", "<</Length 5>>\r\nstream\r\n  abc\r\nendstream\r\nendobj", "  abc", "5"},
        {"LF both sides", "<</Length 5>>\nstream\n\nabc\n\nendstream\nendobj", "\nabc\n", "5"},
        {"CR LF before, LF after", "<</Length 5>>\r\nstream\r\nhello\nendstream endobj", "hello", "5"},
        {"no line end before endstream", "<</Length 5>>\nstream\nhelloendstream endobj", "hello", "5"},
        {"length too short", "<</Length 3>>\nstream\nhello\nendstream endobj", "hello", "5"},
        {"length too long", "<</Length 99>>\r\nstream\r\nhello\r\nendstream endobj", "hello", "5"},
        {"no length", "<</Filter/FlateDecode>>\nstream\nhello\r\nendstream endobj", "hello", "5"},
        {"comment before the keyword", "<</Length 2>>%c\nstream\nhi\nendstream endobj", "hi", "2"},
    };
    // Only one line end is stripped on each side of the data, so "\n\nabc\n\n" keeps "\nabc\n"; a
    // wrong or missing /Length is replaced by the real byte count, 5 for "hello".
    for (const auto& c : cases) {
        PDF pdf;
        const std::string text = "1 0 obj " + c.text;
        Input in(text);
        const auto object = pdf.GetObject(1);
        ASSERT_TRUE(object->Parse(PDF::Type::objectreading, in)) << c.what;
        ASSERT_EQ(object->items.size(), 1u) << c.what;
        const PDF::Item& stream = object->AsObject();
        EXPECT_EQ(stream.type, PDF::Type::stream) << c.what;
        EXPECT_EQ(stream.text, c.data) << c.what;
        EXPECT_EQ(stream.Get("/Length").text, c.length) << c.what;
    }

    // Without endstream an object body fails, but at the top level the word "stream" is kept as a
    // plain last token.
    const std::string unfinished = "<</Length 5>>\nstream\nhello";
    bool ok = true;
    Parsed("1 0 obj " + unfinished, PDF::Type::fullload, &ok);
    EXPECT_FALSE(ok);
    const PDF::Item loose = Parsed(unfinished, PDF::Type::fullload, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(loose.items.back().text, "stream");
}

TEST(FonttoolParser, StreamLengthInAnotherObject)
{
    // With parsingObjects set and object 5 unknown, Parse throws the RETRY message, leaves object
    // 1 null and empty, and records 5 in awaitedNumber; without the flag it reads the data anyway;
    // once object 5 exists, /Length is written as its value 5.
    const std::string text = "1 0 obj <</Length 5 0 R>>\nstream\nhello\nendstream endobj";
    {
        PDF pdf;
        pdf.parsingObjects = true;
        Input in(text);
        const auto object = pdf.GetObject(1);
        try {
            object->Parse(PDF::Type::objectreading, in);
            FAIL() << "no retry request";
        } catch (const PDF::LogicError& e) {
            EXPECT_STREQ(e.what(), "RETRY: stream has undefined length object");
        }
        EXPECT_EQ(object->type, PDF::Type::null);
        EXPECT_TRUE(object->items.empty());
        EXPECT_EQ(pdf.awaitedNumber, 5);
    }
    {
        PDF pdf;
        Input in(text);
        const auto object = pdf.GetObject(1);
        ASSERT_TRUE(object->Parse(PDF::Type::objectreading, in));
        EXPECT_EQ(object->AsObject().text, "hello");
    }
    {
        PDF pdf;
        pdf.parsingObjects = true;
        Input lengthText{std::string_view("5 0 obj 5 endobj")};
        ASSERT_TRUE(pdf.GetObject(5)->Parse(PDF::Type::objectreading, lengthText));
        Input in(text);
        const auto object = pdf.GetObject(1);
        ASSERT_TRUE(object->Parse(PDF::Type::objectreading, in));
        EXPECT_EQ(object->AsObject().text, "hello");
        EXPECT_EQ(Written(object->AsObject().Get("/Length")), "5");
    }
}

// after is the input offset once reading ends; on every error it stays 0. "4294967297" is 2^32 +
// 1, and all ten digits are read to give 1.
TEST(FonttoolParser, ReadInteger)
{
    const struct {
        const char* text;
        std::int32_t value;
        std::size_t after;
        const char* error;
    } cases[] = {
        {"12 ", 12, 2, nullptr},
        {"12/", 12, 2, nullptr},
        {"-7", -7, 2, nullptr},
        {"4294967297 ", 1, 10, nullptr},
        {"12a", 0, 0, "Integer but not number."},
        {".5", 0, 0, "Integer but real number."},
        {"12.5", 0, 0, "Integer but not number."},
        {"", 0, 0, "Integer but not number."},
    };
    for (const auto& c : cases) {
        Input in{std::string_view(c.text)};
        if (c.error) {
            try {
                corvelle::ReadInteger(in);
                ADD_FAILURE() << c.text;
            } catch (const PDF::SyntaxError& e) {
                EXPECT_STREQ(e.what(), c.error) << c.text;
            }
        } else {
            EXPECT_EQ(corvelle::ReadInteger(in), c.value) << c.text;
        }
        EXPECT_EQ(in.Tell(), c.after) << c.text;
    }
}

TEST(FonttoolParser, MatchKeyword)
{
    // A keyword longer than the input fails without moving; with a length of 5 only "start" of
    // "starts" must match, which consumes 5 bytes and leaves "xref" to match the rest.
    Input in{std::string_view("startxref")};
    EXPECT_FALSE(corvelle::MatchKeyword(in, "startxrefs"));
    EXPECT_EQ(in.Tell(), 0u);
    EXPECT_TRUE(corvelle::MatchKeyword(in, "starts", 5));
    EXPECT_TRUE(corvelle::MatchKeyword(in, "xref"));
    EXPECT_TRUE(corvelle::IsEnd(in));
}

PDF::Item StringToken(PDF::Type type, const std::string& text)
{
    PDF::Item item;
    item.Load(type, text);
    return item;
}

// Octal escapes take at most three digits ("\0053" is 0x05 then '3'), "\777" keeps the low byte
// 0xFF, an unknown escape such as "\q" drops the backslash, a backslash before a line end removes
// both, and reading stops at the balanced closing parenthesis.
TEST(FonttoolStringCodecs, DecodeAndEncode)
{
    const struct {
        std::string token;
        std::string bytes;
    } literals[] = {
        {"(\\101)", "A"},
        {"(a\\)b)", "a)b"},
        {"(a(b)c)tail", "a(b)c"},
        {"(\\n\\r\\t\\b\\f\\\\\\q)", "\n\r\t\b\f\\q"},
        {"(x\\\r\ny\\\nz)", "xyz"},
        {"(\\0053)", std::string("\x05", 1) + "3"},
        {"(\\777)", "\xFF"},
        {"(line\r\nend)", "line\r\nend"},
    };
    for (const auto& c : literals)
        EXPECT_EQ(StringToken(PDF::Type::string, c.token).GetString(), c.bytes) << c.token;
    // An unclosed literal throws, and each decoder refuses the other string type.
    EXPECT_THROW(StringToken(PDF::Type::string, "(open").GetString(), PDF::LogicError);
    EXPECT_THROW(StringToken(PDF::Type::binary, "<41>").GetString(), PDF::LogicError);

    PDF::Item s = StringToken(PDF::Type::string, "()");
    s.SetString(std::string("\x00\x41", 2));
    // SetString writes NUL and 0x0B as three-digit octal, escapes parentheses and backslash, and
    // leaves 0x7F and 0xFF as raw bytes.
    EXPECT_EQ(s.text, "(\\000A)");
    s.SetString(std::string("(\\)\x0b\x7f\xff", 6));
    EXPECT_EQ(s.text, "(\\(\\\\\\)\\013\x7f\xff)");

    // Spaces inside hex are skipped, and the odd digit count pads "414" to 0x41 0x40; SetBinary
    // writes lowercase digits.
    EXPECT_EQ(StringToken(PDF::Type::binary, "< 4 1 4>").GetBinary(), "A@");
    PDF::Item b = StringToken(PDF::Type::binary, "<>");
    b.SetBinary("\x8a");
    EXPECT_EQ(b.text, "<8a>");
    EXPECT_THROW(StringToken(PDF::Type::string, "(x)").GetBinary(), PDF::LogicError);

    // Every byte value must survive a round trip through both codecs.
    std::string every;
    for (int i = 0; i < 256; ++i)
        every += static_cast<char>(i);
    s.SetString(every);
    EXPECT_EQ(s.GetString(), every);
    b.SetBinary(every);
    EXPECT_EQ(b.GetBinary(), every);
}

} // namespace
} // namespace fonttool_test
