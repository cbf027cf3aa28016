#pragma once
#include <string>

namespace res {

// The program's string table by numeric id, as UTF-8. Texts keep their
// CR LF pairs. An unknown id gives an empty text.
const std::string& LoadString(int id);

} // namespace res
