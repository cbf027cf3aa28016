#pragma once
#include <span>
#include <string>
#include <string_view>

namespace res {

// One text of a string table: its numeric id and its UTF-8 text, CR LF pairs kept.
struct StringEntry {
    int id;
    const char* text;
};

// The string table of the program linked with these layers. Each program
// defines its own, as each carries its own resources; the layers below it only
// look texts up by id.
extern const std::span<const StringEntry> kStringTable;

// A text by numeric id. An unknown id gives an empty text.
const std::string& LoadString(int id);

// The text of a string whose "%s" stands for one given text, filled in.
std::string LoadString(int id, std::string_view filling);

} // namespace res
