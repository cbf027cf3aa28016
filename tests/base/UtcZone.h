#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Dates are local time: a test program that registers this environment runs
// with its zone fixed to UTC, so that a fixed clock and the dates agree.
class UtcZone : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};
