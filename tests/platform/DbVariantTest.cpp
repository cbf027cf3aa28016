/*
 * Checks the variant's conversions to integer, double, text and bool for each kind of value, and
 * the day-count date arithmetic and date-text parsing underneath them. Each test is table driven:
 * one loop runs every case under SCOPED_TRACE, so a failure names its case. The date cases are
 * checked in both directions, from parts to day count and back.
 */
#include "platform/db/Variant.h"

#include <gtest/gtest.h>

using db::DateParts;
using db::Variant;

TEST(DbVariant, ConvertsAsCallersExpect)
{
    // One value and the result each of the four conversions must give for it.
    struct Case {
        const char* name;
        Variant value;
        std::int64_t asInt;
        double asDouble;
        std::string asText;
        bool asBool;
    };
    // From these cases: doubles go toward zero (-2.7 gives -2), true counts as -1, and text yields
    // the number at its start after blanks, up to the first character that can't continue it ("
    // 170.5cm" gives 170.5). The text form drops binary noise, so 1.1019999999999999 prints as
    // "1.102". A date shows its time only when the day count has a fraction.
    const Case cases[] = {
        {"null", Variant(), 0, 0.0, "", false},
        {"integer", Variant::Integer(170), 170, 170.0, "170", true},
        {"double toward zero", Variant::Double(-2.7), -2, -2.7, "-2.7", true},
        {"whole double", Variant::Double(70.0), 70, 70.0, "70", true},
        {"stored noise", Variant::Double(1.1019999999999999), 1, 1.1019999999999999, "1.102", true},
        {"yes", Variant::Bool(true), -1, -1.0, "-1", true},
        {"no", Variant::Bool(false), 0, 0.0, "0", false},
        {"text with unit", Variant::Text(" 170.5cm"), 170, 170.5, " 170.5cm", true},
        {"text with zero", Variant::Text("0312"), 312, 312.0, "0312", true},
        {"text without number", Variant::Text("abc"), 0, 0.0, "abc", false},
        {"text true", Variant::Text("True"), 0, 0.0, "True", true},
        {"date", Variant::Date(45292.5), 45292, 45292.5, "2024/01/01 12:00:00", true},
        {"date only", Variant::Date(36892.0), 36892, 36892.0, "2001/01/01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.ToInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.asDouble);
        EXPECT_EQ(c.value.ToString(), c.asText);
        EXPECT_EQ(c.value.ToBool(), c.asBool);
    }
    // Both values give -1 from ToInt, yet they compare unequal.
    EXPECT_NE(Variant::Integer(-1), Variant::Bool(true)); // the type is kept
}

TEST(DbVariant, OleDatesCountDaysFrom18991230)
{
    struct Case {
        DateParts parts;
        double ole;
    };
    // 1900/1/1 is 2 because the epoch lies two days earlier. In the -1.25 case the whole part -1
    // picks the day and the .25 is six hours after that day's midnight, so it is not -0.75.
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0},
        {{1900, 1, 1, 0, 0, 0}, 2.0},
        {{1899, 12, 29, 6, 0, 0}, -1.25}, // before the epoch the fraction still counts forward
        {{2000, 2, 29, 18, 0, 0}, 36585.75},
        {{2024, 1, 1, 12, 0, 0}, 45292.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(db::OleDateFromParts(c.parts), c.ole);
        EXPECT_EQ(db::PartsFromOleDate(c.ole), c.parts);
    }
    // Seconds survive the round trip through a double.
    const DateParts moment{2023, 7, 14, 9, 5, 59};
    EXPECT_EQ(db::PartsFromOleDate(db::OleDateFromParts(moment)), moment);
    // The parts are rounded to whole seconds, so a value 0.0001 s short of a full day becomes the
    // next day at 00:00:00, not 23:59:59.
    EXPECT_EQ(db::PartsFromOleDate(45292.0 + 86399.9999 / 86400.0), (DateParts{2024, 1, 2, 0, 0, 0}));
}

TEST(DbVariant, ReadsDateTexts)
{
    EXPECT_EQ(db::ParseOleDate("2024-01-01"), 45292.0);
    EXPECT_EQ(db::ParseOleDate("2024/1/1 12:00"), 45292.5);
    EXPECT_EQ(Variant::Text("2024/01/01 12:00:00").ToOleDate(), 45292.5);
    // Each of these gives an empty optional: no day, an impossible day, month or hour, mixed
    // separators, day-first order, or trailing characters.
    for (const char* bad : {"", "2024", "2024-02-30", "2024-13-01", "2024-01-01 25:00", "2024-01/01", "1/1/2024", "2024-01-01x"})
        EXPECT_FALSE(db::ParseOleDate(bad).has_value()) << bad;
}
