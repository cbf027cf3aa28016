#pragma once
#include <string>
#include <string_view>

namespace base {

// Texts are UTF-8 in memory; pages are written as UTF-16LE.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace base
