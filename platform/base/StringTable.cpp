/*
 * Looks texts up by id in a map built once, on first use, from kStringTable. Where two entries
 * share an id, the first is kept, because emplace does not overwrite.
 */
#include "platform/base/StringTable.h"

#include <unordered_map>

namespace res {
namespace {
const std::unordered_map<int, std::string>& Table()
{
    static const std::unordered_map<int, std::string> table = [] {
        std::unordered_map<int, std::string> t;
        for (const StringEntry& e : kStringTable)
            t.emplace(e.id, e.text);
        return t;
    }();
    return table;
}
} // namespace

const std::string& LoadString(int id)
{
    static const std::string empty;
    const auto& table = Table();
    const auto it = table.find(id);
    return it == table.end() ? empty : it->second;
}

std::string LoadString(int id, std::string_view filling)
{
    std::string text = LoadString(id);
    // Only the first "%s" is filled in. A text without one comes back unchanged.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, filling);
    return text;
}

} // namespace res
