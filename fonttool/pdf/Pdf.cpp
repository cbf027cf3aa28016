/*
 * Implements the item tree's copy and move rules, its type-checked accessors and the document's
 * table of numbered objects. Each accessor checks the item's type and throws LogicError on a
 * mismatch, so callers can chain Get, AsName, AsObject or Resolve and let one failure abandon the
 * whole path. The PDF holds objects as shared pointers in a vector, and `index` maps each object
 * number to its slot there. GetObject creates an empty placeholder on first request, while
 * FindObject only looks one up.
 */
#include "fonttool/pdf/Pdf.h"

#include <limits>

namespace corvelle {

PDF::Item::Item(PDF* owner_) : owner(owner_) {}

PDF::Item::Item(const Item& other)
    : owner(other.owner),
      type(other.type),
      text(other.text),
      items(other.items),
      dict(other.dict),
      target(other.target),
      number(other.number),
      generation(other.generation),
      failedToLoad(other.failedToLoad)
{
}

PDF::Item::Item(Item&& other) noexcept
    : owner(other.owner),
      type(other.type),
      text(std::move(other.text)),
      items(std::move(other.items)),
      dict(std::move(other.dict)),
      target(std::move(other.target)),
      number(other.number),
      generation(other.generation),
      failedToLoad(other.failedToLoad)
{
}

PDF::Item& PDF::Item::operator=(const Item& other)
{
    if (this != &other) {
        // The copy is built before any member of this item changes, so a throwing copy leaves the
        // target as it was; the noexcept move then commits it.
        Item copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PDF::Item& PDF::Item::operator=(Item&& other) noexcept
{
    if (this != &other) {
        owner = other.owner;
        type = other.type;
        text = std::move(other.text);
        items = std::move(other.items);
        dict = std::move(other.dict);
        target = std::move(other.target);
        number = other.number;
        generation = other.generation;
        failedToLoad = other.failedToLoad;
    }
    return *this;
}

PDF::Item::~Item() = default;

// Only a null item may be loaded, and only with a token type that keeps its value in `text`.
// Array, dictionary, stream, refer and object items are rejected here, so this returns true or
// throws.
bool PDF::Item::Load(Type newType, std::string newText)
{
    if (type != Type::null)
        throw LogicError("PDF::Item::Load() can call only at first.");
    switch (newType) {
    case Type::comment:
    case Type::integer:
    case Type::real:
    case Type::name:
    case Type::string:
    case Type::binary:
    case Type::word:
        break;
    default:
        throw LogicError("PDF::Item::Load() can not set to complex type.");
    }
    type = newType;
    text = std::move(newText);
    return true;
}

void PDF::Item::Reset()
{
    // Children go first, then every scalar field returns to the default the header declares;
    // `owner` stays.
    ReleaseChildren();
    type = Type::null;
    text.clear();
    number = -1;
    generation = 0;
    failedToLoad = false;
}

void PDF::Item::ReleaseChildren() noexcept
{
    items.clear();
    dict.clear();
    target.reset();
}

PDF::Item& PDF::Item::Get(std::string_view key)
{
    // Reuses the const overload's checks; the cast only restores the constness this non-const call
    // already had.
    return const_cast<Item&>(static_cast<const Item&>(*this).Get(key));
}

const PDF::Item& PDF::Item::Get(std::string_view key) const
{
    // Streams pass too, because a stream keeps its dictionary in `dict`.
    if (type != Type::dictionary && type != Type::stream)
        throw LogicError("Not PDF::Type dictionary.");
    const auto found = dict.find(key);
    if (found == dict.end())
        throw LogicError("Not found in dictionary.");
    return found->second;
}

bool PDF::Item::Has(std::string_view key) const
{
    // Unlike Get, never throws: a non-dictionary item just has no keys.
    return (type == Type::dictionary || type == Type::stream) && dict.find(key) != dict.end();
}

bool PDF::Item::IsName(std::string_view name) const
{
    return type == Type::name && text == name;
}

void PDF::Item::AsName(std::string_view name) const
{
    if (!IsName(name))
        throw LogicError("AsName() failure.");
}

// Throws if the key is missing or is not that exact name, and returns this item so checks chain,
// as in item.AsName("/Type", "/Font").AsName("/Subtype", ...).
PDF::Item& PDF::Item::AsName(std::string_view key, std::string_view name)
{
    Get(key).AsName(name);
    return *this;
}

std::vector<PDF::Item>& PDF::Item::AsArray()
{
    return const_cast<std::vector<Item>&>(static_cast<const Item&>(*this).AsArray());
}

const std::vector<PDF::Item>& PDF::Item::AsArray() const
{
    if (type != Type::array)
        throw LogicError("Not array.");
    return items;
}

PDF::Item& PDF::Item::AsObject()
{
    return const_cast<Item&>(static_cast<const Item&>(*this).AsObject());
}

const PDF::Item& PDF::Item::AsObject() const
{
    // An object keeps its value as its first child; an object with no child is rejected like any
    // other type.
    if (type != Type::object || items.empty())
        throw LogicError("Not PDF::Type object.");
    return items.front();
}

PDF::Dictionary& PDF::Item::AsDictionary()
{
    return const_cast<Dictionary&>(static_cast<const Item&>(*this).AsDictionary());
}

const PDF::Dictionary& PDF::Item::AsDictionary() const
{
    if (type != Type::dictionary && type != Type::stream)
        throw LogicError("Not dictionary.");
    return dict;
}

std::shared_ptr<PDF::Item> PDF::Item::AsRefer() const
{
    if (type != Type::refer || !target)
        throw LogicError("Not PDF::Type refer.");
    return target;
}

PDF::Item& PDF::Item::Resolve() const
{
    // Needs a reference whose target is set and is an object with a value; the result is that
    // value, reachable from a const item through the shared target.
    return AsRefer()->AsObject();
}

// Parses `text` by hand: an optional sign, at least one digit, then digits up to the first
// non-digit, whatever follows it.
std::int32_t PDF::Item::AsInteger() const
{
    if (type != Type::integer)
        throw LogicError("Not integer");
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        throw LogicError("Not integer");
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The accumulator may reach 2147483648 so that "-2147483648" parses: it passes here, is
        // negated and returns INT32_MIN, while anything longer throws at once.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw std::out_of_range("PDF::Item::AsInteger(): " + text);
    }
    if (negative)
        value = -value;
    // "2147483648" survives the loop but is rejected here, because without a minus it exceeds
    // INT32_MAX.
    if (value > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("PDF::Item::AsInteger(): " + text);
    return static_cast<std::int32_t>(value);
}

PDF::PDF() : trailer(this) {}

PDF::~PDF()
{
    // Pages and their parents hold each other; emptying every object first
    // breaks such cycles and keeps the release of long chains shallow.
    trailer.ReleaseChildren();
    // Slots are checked for null before their children are released.
    for (auto& object : objects) {
        if (object)
            object->ReleaseChildren();
    }
    objects.clear();
}

std::shared_ptr<PDF::Item> PDF::GetObject(std::int32_t number)
{
    const auto found = index.find(number);
    if (found != index.end())
        return objects[static_cast<std::size_t>(found->second)];
    // Slots are stored as int32 in `index`, so the table may not grow past INT32_MAX entries.
    if (objects.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw LogicError("Too many objects.");
    if (number > maxNumber)
        maxNumber = number;
    // The slot is the vector's size before push_back, which is the position the new item is about
    // to take.
    index.emplace(number, static_cast<std::int32_t>(objects.size()));
    auto object = std::make_shared<Item>(this);
    object->number = number;
    objects.push_back(object);
    return object;
}

std::shared_ptr<PDF::Item> PDF::FindObject(std::int32_t number) const
{
    // Never creates an object: an unknown number gives an empty pointer.
    const auto found = index.find(number);
    if (found == index.end())
        return {};
    return objects[static_cast<std::size_t>(found->second)];
}

} // namespace corvelle
