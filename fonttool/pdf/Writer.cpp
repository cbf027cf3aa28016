/*
 * Serializes a parsed PDF into a string. Compact first drops unreferenced objects and renumbers
 * the rest; Save then writes the header, the objects, a classic cross-reference table and the
 * trailer. Items write themselves recursively through Item::Write, which passes a separator state
 * from token to token so that only the spaces and line breaks PDF syntax needs are emitted. Save
 * requires that Compact has left each object's number equal to its position, numbered from 0 with
 * no gaps.
 */
#include "fonttool/pdf/Pdf.h"
#include "platform/base/NumberFormat.h"

#include <unordered_map>

namespace corvelle {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Where a token may begin: on its own line, right after a delimiter it supplies itself, or as a
// regular token that needs a space after another regular token.
enum class Start { line, regular, delimiter };

Start StartOf(PDF::Type type)
{
    switch (type) {
    case PDF::Type::object:
    case PDF::Type::comment:
        return Start::line;
    case PDF::Type::name:
    case PDF::Type::string:
    case PDF::Type::binary:
    case PDF::Type::array:
    case PDF::Type::dictionary:
        return Start::delimiter;
    default:
        return Start::regular;
    }
}

// The separator state after a token. It is 0 when output sits at a line start, 2 after a closing
// delimiter, and 1 after a token that ends in a regular character.
int StateAfter(PDF::Type type)
{
    switch (type) {
    case PDF::Type::object:
    case PDF::Type::comment:
    case PDF::Type::stream:
        return 0;
    case PDF::Type::string:
    case PDF::Type::binary:
    case PDF::Type::array:
    case PDF::Type::dictionary:
        return 2;
    default:
        return 1;
    }
}

void WriteEntries(const PDF::Dictionary& dict, std::string& out)
{
    out += "<<";
    for (const auto& [key, value] : dict) {
        out += key;
        // The state is 1 because the key is a name. A regular value therefore gets a space ("/Size
        // 12"), while a delimited one gets none ("/Type/Page").
        value.Write(out, 1);
    }
    out += ">>";
}

} // namespace

int PDF::Item::Write(std::string& out, int state) const
{
    const Start start = StartOf(type);
    // For example, after "12" (state 1) an integer gets a space, a name "/F" gets none, and an
    // object starts a new line.
    if (state != 0) {
        if (start == Start::line)
            out += kCrLf;
        else if (start == Start::regular && state == 1)
            out += ' ';
    }

    switch (type) {
    case Type::comment:
    case Type::integer:
    case Type::real:
    case Type::name:
    case Type::string:
    case Type::binary:
    case Type::word:
        out += text;
        break;
    case Type::null:
    case Type::fullload:
    case Type::objectreading:
        break;
    case Type::array: {
        out += '[';
        // '[' is itself a delimiter, so the first element needs no space.
        int inner = 2;
        for (const Item& child : items)
            inner = child.Write(out, inner);
        out += ']';
        break;
    }
    case Type::dictionary:
        WriteEntries(dict, out);
        break;
    case Type::stream:
        // An empty dictionary is left out, so the "stream" keyword opens the item.
        if (!dict.empty()) {
            WriteEntries(dict, out);
            out += kCrLf;
        }
        out += "stream";
        out += kCrLf;
        out += text;
        out += kCrLf;
        out += "endstream";
        break;
    case Type::refer:
        if (target && target->type != Type::object) {
            // The input never defined the object: the reference means null.
            // One that was listed but could not be read must not vanish.
            if (target->failedToLoad)
                throw LogicError("PDF::Save(): Reference to an object that failed to load.");
            out += "null";
            break;
        }
        // The target's current number wins, so references follow the renumbering Compact makes. A
        // reference with no target keeps its own number.
        out += base::FormatInt(target && target->number >= 0 ? target->number : number);
        out += " 0 R";
        break;
    case Type::object: {
        out += base::FormatInt(number);
        out += " 0 obj";
        out += kCrLf;
        int inner = 0;
        for (const Item& child : items)
            inner = child.Write(out, inner);
        // The last child may have ended mid-line, but "endobj" must start a line.
        if (inner != 0)
            out += kCrLf;
        out += "endobj";
        break;
    }
    }

    const int after = StateAfter(type);
    if (after == 0)
        out += kCrLf;
    return after;
}

void PDF::Compact()
{
    // The free entry 0 heads the cross-reference table whatever the input held.
    if (index.find(0) == index.end())
        GetObject(0);

    std::vector<std::shared_ptr<Item>> oldObjects = std::move(objects);
    std::map<std::int32_t, std::int32_t> oldIndex = std::move(index);
    objects.clear();
    index.clear();

    // Holders of each listed object other than the list itself. Dropping an
    // object releases its references, which may drop further objects: walk
    // that cascade once instead of compacting pass after pass.
    std::unordered_map<const Item*, long> holders;
    // use_count minus one counts every holder other than oldObjects: references in other items,
    // the trailer, or any other owner.
    holders.reserve(oldObjects.size());
    for (const auto& object : oldObjects) {
        if (object)
            holders.emplace(object.get(), object.use_count() - 1);
    }
    const Item* first = oldObjects[static_cast<std::size_t>(oldIndex.at(0))].get();

    std::unordered_map<const Item*, bool> released;
    std::vector<const Item*> pending;
    // The cascade starts from the listed objects that nothing else holds; object 0 is never
    // released.
    for (const auto& object : oldObjects) {
        if (object && object.get() != first && holders[object.get()] == 0) {
            released[object.get()] = true;
            pending.push_back(object.get());
        }
    }
    std::vector<const Item*> walk;
    // The whole subtree of each released item, its array items and dictionary values, is walked.
    // Each reference found takes one holder from its target, and a target whose count reaches zero
    // is released in turn, once only.
    while (!pending.empty()) {
        const Item* gone = pending.back();
        pending.pop_back();
        walk.assign(1, gone);
        while (!walk.empty()) {
            const Item* item = walk.back();
            walk.pop_back();
            if (item->type == Type::refer && item->target) {
                const Item* target = item->target.get();
                auto holder = holders.find(target);
                if (holder == holders.end()) // not listed: held by references only
                    holder = holders.emplace(target, item->target.use_count()).first;
                if (--holder->second == 0 && target != first && !released[target]) {
                    released[target] = true;
                    pending.push_back(target);
                }
            }
            for (const Item& child : item->items)
                walk.push_back(&child);
            for (const auto& entry : item->dict)
                walk.push_back(&entry.second);
        }
    }

    // oldIndex is sorted by number, so kept objects keep their order and are numbered without
    // gaps. Old numbers 0, 1, 3 and 4, with 3 released, become 0, 1 and 2, and number equals
    // position.
    for (const auto& [oldNumber, position] : oldIndex) {
        std::shared_ptr<Item>& object = oldObjects[static_cast<std::size_t>(position)];
        if (!object)
            continue;
        const bool keep = object.get() == first ||
                          (object->type == Type::object && object->number >= 1 && !released[object.get()]);
        if (!keep)
            continue;
        const auto newNumber = static_cast<std::int32_t>(objects.size());
        if (object->number != newNumber)
            object->number = newNumber;
        index.emplace(newNumber, newNumber);
        objects.push_back(object);
    }

    // Empty the dropped objects while the old list still holds their targets,
    // so that releasing a long chain never recurses through it.
    for (auto& object : oldObjects) {
        if (object && released[object.get()])
            object->ReleaseChildren();
    }
    oldObjects.clear();

    if (trailer.type != Type::dictionary && trailer.type != Type::stream)
        throw LogicError("PDF::Save(): Bad type of trailer.");
    if (!trailer.Has("/Size"))
        throw LogicError("PDF::Save(): trailer has not size.");
    Item& size = trailer.Get("/Size");
    if (size.type != Type::integer)
        throw LogicError("PDF::Save(): Size in trailer is NOT integer.");
    // /Size counts entry 0 too, so objects 0 to 9 give 10 and a maxNumber of 9.
    size.text = base::FormatInt(static_cast<long long>(objects.size()));
    maxNumber = static_cast<std::int32_t>(objects.size()) - 1;
}

bool PDF::Save(std::string& out)
{
    // Offsets are measured from where this file starts in out, so out may already hold other
    // bytes.
    const std::size_t base = out.size();
    Compact();

    // These describe the cross-reference data of the file that was read.
    trailer.dict.erase("/Prev");
    trailer.dict.erase("/XRefStm");
    trailer.dict.erase("/Index");

    out += header;
    struct Entry {
        std::uint64_t offset;
        bool inUse;
    };
    std::vector<Entry> entries;
    entries.reserve(index.size());
    int state = 0;
    for (const auto& [number, position] : index) {
        const std::shared_ptr<Item>& object = objects[static_cast<std::size_t>(position)];
        if (!object)
            throw LogicError("PDF::Save(): Empty exists in object list.");
        if (object->number != number)
            throw LogicError("PDF::Save(): Bad object what has different number.");
        // Entry 0 is the free head of the table, with offset 0; no object is written for it.
        if (number == 0) {
            entries.push_back({0, false});
            continue;
        }
        entries.push_back({out.size() - base, object->number >= 1});
        state = object->Write(out, state);
    }
    if (state != 0)
        out += kCrLf;

    const std::size_t xref = out.size() - base;
    out += "xref\r\n0 ";
    out += base::FormatInt(static_cast<long long>(entries.size()));
    out += kCrLf;
    // Every line is 20 bytes: a ten-digit offset, a five-digit generation, the type and CR LF.
    // This is why an offset longer than ten digits throws.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].offset > 9999999999ULL)
            throw LogicError("PDF::Save(): Offset too large for the cross-reference table.");
        out += base::FormatPadded(static_cast<long long>(entries[i].offset), 10);
        out += i == 0 ? " 65535 " : " 00000 ";
        out += entries[i].inUse ? 'n' : 'f';
        out += kCrLf;
    }
    out += "trailer\r\n";
    // A trailer that ends mid-line needs a line break before startxref.
    if (trailer.Write(out, 0) != 0)
        out += kCrLf;
    out += "startxref\r\n";
    out += base::FormatInt(static_cast<long long>(xref));
    out += "\r\n%%EOF\r\n";
    return true;
}

} // namespace corvelle
