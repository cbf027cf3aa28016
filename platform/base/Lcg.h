#pragma once
#include <cstdint>

namespace base {

// The program's pseudo-random generator: a linear congruential generator whose
// draws are bits 16 to 30 of the state (0 to 32767). Stored report values and
// measurement strings depend on this exact sequence, so nothing may use the
// C library's rand instead. One object per run; not shared between threads.
class Lcg {
public:
    static constexpr int kMax = 32767;

    explicit Lcg(std::uint32_t seed = 1) : state_(seed) {}
    void Seed(std::uint32_t seed) { state_ = seed; }
    int Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }
    std::uint32_t State() const { return state_; }

private:
    std::uint32_t state_;
};

} // namespace base
