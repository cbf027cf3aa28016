#pragma once
#include <array>
#include <bitset>
#include <string>

namespace corvelle {

// What each single-byte code of a replaced font stands for: the UTF-16BE
// bytes its ToUnicode map gives.
struct CodeMap {
    std::array<std::string, 256> text;
    std::bitset<256> present;

    void Set(unsigned char code, std::string bytes)
    {
        text[code] = std::move(bytes);
        present.set(code);
    }
};

} // namespace corvelle
