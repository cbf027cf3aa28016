#pragma once
#include <string>
#include <string_view>

namespace res {

// The program's string table by numeric id, as UTF-8. Texts keep their
// CR LF pairs. An unknown id gives an empty text.
const std::string& LoadString(int id);

// The text of a string whose "%s" stands for one given text, filled in.
std::string LoadString(int id, std::string_view filling);

} // namespace res
