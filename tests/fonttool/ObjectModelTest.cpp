/*
 * Checks the PDF item and document model through its public members: Load accepts only simple
 * token types and only on a fresh item, each accessor throws PDF::LogicError with its own message
 * when misused, AsInteger reads leading digits within the 32-bit range, dictionaries are written
 * with keys in byte order, a copied item gets its own children while references still point at one
 * shared target, and GetObject keeps one placeholder per object number.
 */
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace fonttool_test {
namespace {

// Loads raw token text without parsing it, so a test can build tokens a parser would refuse, such
// as "-" typed as an integer.
PDF::Item Token(PDF::Type type, std::string text)
{
    PDF::Item item;
    item.Load(type, std::move(text));
    return item;
}

// Returns the message of a thrown PDF::LogicError so cases compare plain strings; other exception
// types propagate, and "(no error)" means the action returned normally.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const PDF::LogicError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(FonttoolPdfItem, LoadSetsSimpleTypesOnlyOnce)
{
    PDF::Item item;
    EXPECT_TRUE(item.Load(PDF::Type::integer, "12"));
    EXPECT_EQ(item.type, PDF::Type::integer);
    // A second Load throws even when its type and text equal the first.
    EXPECT_EQ(ErrorOf([&] { item.Load(PDF::Type::integer, "12"); }), "PDF::Item::Load() can call only at first.");

    for (const PDF::Type complex : {PDF::Type::null, PDF::Type::array, PDF::Type::dictionary, PDF::Type::stream,
                                    PDF::Type::refer, PDF::Type::object, PDF::Type::fullload}) {
        PDF::Item fresh;
        EXPECT_EQ(ErrorOf([&] { fresh.Load(complex, "x"); }), "PDF::Item::Load() can not set to complex type.");
    }
}

TEST(FonttoolPdfItem, AccessorsFailWithTheirMessages)
{
    PDF::Item dictionary = Parsed("/Type/Catalog/Name(Catalog)>>", PDF::Type::dictionary);
    PDF::Item name = Token(PDF::Type::name, "/Catalog");
    PDF::Item array = Parsed("1 2]", PDF::Type::array);
    PDF::Item emptyObject;
    emptyObject.type = PDF::Type::object;
    // The case table labels this parsed reference as having no document, and expects AsRefer to
    // refuse it with the same message as a direct value.
    PDF::Item loneRefer = Parsed("1 0 R", PDF::Type::fullload).items.at(0);
    PDF::Item word = Token(PDF::Type::word, "null");

    const struct {
        const char* what;
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {"Get on a name", [&] { name.Get("/Type"); }, "Not PDF::Type dictionary."},
        {"Get of a missing key", [&] { dictionary.Get("/Pages"); }, "Not found in dictionary."},
        {"AsName on a string value", [&] { dictionary.AsName("/Name", "/Catalog"); }, "AsName() failure."},
        {"AsName of another name", [&] { name.AsName("/Pages"); }, "AsName() failure."},
        {"AsArray on a dictionary", [&] { dictionary.AsArray(); }, "Not array."},
        {"AsObject without body", [&] { emptyObject.AsObject(); }, "Not PDF::Type object."},
        {"AsDictionary on an array", [&] { array.AsDictionary(); }, "Not dictionary."},
        {"AsRefer without document", [&] { loneRefer.AsRefer(); }, "Not PDF::Type refer."},
        {"AsRefer on a direct value", [&] { dictionary.AsRefer(); }, "Not PDF::Type refer."},
        {"AsInteger on the word null", [&] { word.AsInteger(); }, "Not integer"},
        {"AsInteger without digits", [&] { Token(PDF::Type::integer, "-").AsInteger(); }, "Not integer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.action), c.message) << c.what;

    // A matching AsName returns an item on which AsName works again, so checks can chain; Has
    // returns false instead of throwing on names and arrays.
    EXPECT_NO_THROW(dictionary.AsName("/Type", "/Catalog").AsName("/Type", "/Catalog"));
    EXPECT_FALSE(name.Has("/Type"));
    EXPECT_FALSE(array.Has("/Type"));
    EXPECT_TRUE(dictionary.Has("/Name"));
}

TEST(FonttoolPdfItem, AsIntegerReadsLeadingDigits)
{
    // Only leading digits count, so "5." gives 5.
    EXPECT_EQ(Token(PDF::Type::integer, "5.").AsInteger(), 5);
    EXPECT_EQ(Token(PDF::Type::integer, "-2147483648").AsInteger(), INT32_MIN);
    // INT32_MIN fits, but one past INT32_MAX throws std::out_of_range instead of wrapping.
    EXPECT_THROW(Token(PDF::Type::integer, "2147483648").AsInteger(), std::out_of_range);
}

TEST(FonttoolPdfItem, DictionaryKeysAreWrittenInByteOrder)
{
    const PDF::Item dictionary = Parsed("/B 1/AA 2/A 3/a 4>>", PDF::Type::dictionary);
    // Keys sort bytewise: "/A" < "/AA" < "/B" < "/a", since uppercase letters are lower bytes than
    // lowercase.
    EXPECT_EQ(Written(dictionary), "<</A 3/AA 2/B 1/a 4>>");
}

TEST(FonttoolPdfItem, CopyIsDeepButSharesTheTarget)
{
    PDF pdf;
    corvelle::Input in(std::string_view("[4 0 R (x)]"));
    PDF::Item original(&pdf);
    original.Parse(PDF::Type::fullload, in);
    // Editing the copy's nested string leaves the original at "(x)", while both reference items
    // share the target that parsing registered as object 4.
    PDF::Item copy = original;
    copy.items.at(0).items.at(1).text = "(y)";
    EXPECT_EQ(original.items.at(0).items.at(1).text, "(x)");
    EXPECT_EQ(copy.items.at(0).items.at(0).target, original.items.at(0).items.at(0).target);
    EXPECT_EQ(copy.items.at(0).items.at(0).target, pdf.GetObject(4));
}

TEST(FonttoolPdfDocument, GetObjectMakesOnePlaceholderPerNumber)
{
    PDF pdf;
    // Asking for 7 raises maxNumber from 5 to 7; FindObject never creates, so 8 stays absent and
    // only one object exists.
    pdf.maxNumber = 5;
    const auto seven = pdf.GetObject(7);
    EXPECT_EQ(seven->type, PDF::Type::null);
    EXPECT_EQ(seven->number, 7);
    EXPECT_EQ(pdf.maxNumber, 7);
    EXPECT_EQ(pdf.GetObject(7), seven);
    EXPECT_EQ(pdf.FindObject(7), seven);
    EXPECT_EQ(pdf.FindObject(8), nullptr);
    EXPECT_EQ(pdf.objects.size(), 1u);
}

} // namespace
} // namespace fonttool_test
