/*
 * Checks that base::Lcg gives the runtime generator's first draws for seed 1, keeps every draw
 * within 0..kMax, and restarts its sequence on Seed.
 */
#include "platform/base/Lcg.h"

#include <gtest/gtest.h>

TEST(Lcg, FollowsTheRuntimeSequence)
{
    // The first draws of the runtime generator seeded with 1.
    base::Lcg lcg(1);
    EXPECT_EQ(lcg.Next(), 41);
    EXPECT_EQ(lcg.Next(), 18467);
    EXPECT_EQ(lcg.Next(), 6334);
    EXPECT_EQ(lcg.Next(), 26500);
    EXPECT_EQ(lcg.Next(), 19169);
}

TEST(Lcg, StaysInRangeAndReseeds)
{
    base::Lcg a(123456789u);
    for (int i = 0; i < 100000; ++i) {
        const int v = a.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, base::Lcg::kMax);
    }
    base::Lcg b(7), c(99);
    // c started from 99; reseeding it with 7 must make it follow b, which was built with 7, draw
    // for draw.
    c.Seed(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(b.Next(), c.Next());
}
