/*
 * Gives the current time in seconds, or a time that tests have fixed; any thread may change it.
 */
#include "platform/base/Clock.h"

#include <atomic>

namespace base {
namespace {
std::atomic<std::time_t> g_fixed{0};
}

std::time_t NowSeconds()
{
    const std::time_t fixed = g_fixed.load();
    // Zero means no time is fixed.
    return fixed != 0 ? fixed : std::time(nullptr);
}

void SetFixedClock(std::time_t t) { g_fixed.store(t); }

} // namespace base
