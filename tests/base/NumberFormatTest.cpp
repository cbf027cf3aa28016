/*
 * Checks the number formatting: fixed decimals rounded as printf rounds, the shortest significant
 * form without trailing zeros, plain integers and zero padding, all unaffected by the LC_NUMERIC
 * locale.
 */
#include "platform/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(NumberFormat, FixedRoundsLikePrintf)
{
    EXPECT_EQ(base::FormatFixed(48.264, 3), "48.264");
    // Exact halves round to even: 0.5 gives 0 and 1.5 gives 2.
    EXPECT_EQ(base::FormatFixed(0.5, 0), "0");
    EXPECT_EQ(base::FormatFixed(1.5, 0), "2");
    // A small negative keeps its minus sign after rounding to zero.
    EXPECT_EQ(base::FormatFixed(-0.0049, 2), "-0.00");
    EXPECT_EQ(base::FormatFixed(2.675, 2), "2.67"); // 2.67499999... in binary
}

TEST(NumberFormat, SignificantDropsTrailingZeros)
{
    EXPECT_EQ(base::FormatSignificant(70.0), "70");
    EXPECT_EQ(base::FormatSignificant(1.1019999999999999), "1.102");
    EXPECT_EQ(base::FormatSignificant(0.1 + 0.2), "0.3");
    EXPECT_EQ(base::FormatSignificant(0.0), "0");
    EXPECT_EQ(base::FormatSignificant(1e20), "1e+20");
}

TEST(NumberFormat, IgnoresTheCommaLocale)
{
    // A comma locale may not be installed; the point is that nothing changes if it is.
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(base::FormatFixed(48.264, 3), "48.264");
    EXPECT_EQ(base::FormatSignificant(27.3), "27.3");
    if (set)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberFormat, IntegersAndPadding)
{
    EXPECT_EQ(base::FormatInt(-12), "-12");
    EXPECT_EQ(base::FormatPadded(1, 2), "01");
    EXPECT_EQ(base::FormatPadded(40, 2), "40");
    // The width is a minimum: 123 keeps all three digits at width 2.
    EXPECT_EQ(base::FormatPadded(123, 2), "123");
}

} // namespace
