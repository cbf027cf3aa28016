#pragma once
#include <ctime>

namespace base {

// Current time in whole seconds. Tests fix it so that seeded values repeat.
std::time_t NowSeconds();

// Fixes the clock at t (any thread); 0 returns to the real clock.
void SetFixedClock(std::time_t t);

} // namespace base
