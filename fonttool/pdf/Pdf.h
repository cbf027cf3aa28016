#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvelle {

class Input;

// A PDF document held as a tree of items. Every token keeps its raw text, so
// whatever the tool does not change is written back with the bytes it was
// read with.
class PDF {
public:
    enum class Type : std::int32_t {
        null = 0,
        fullload = 1,
        comment = 2,
        integer = 3,
        real = 4,
        name = 5,
        string = 6,
        binary = 7,
        stream = 8,
        word = 9,
        array = 10,
        dictionary = 11,
        refer = 12,
        object = 13,
        objectreading = 14,
    };

    // The model does not have the expected shape.
    class LogicError : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };
    // The input text is malformed.
    class SyntaxError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    class Item;
    using Dictionary = std::map<std::string, Item, std::less<>>;

    class Item {
    public:
        explicit Item(PDF* owner = nullptr);
        Item(const Item& other);
        Item(Item&& other) noexcept;
        Item& operator=(const Item& other);
        Item& operator=(Item&& other) noexcept;
        ~Item();

        PDF* owner = nullptr;
        Type type = Type::null;
        std::string text;
        std::vector<Item> items;
        Dictionary dict;
        std::shared_ptr<Item> target;
        std::int32_t number = -1;
        // Of an object, the generation its cross-reference row and header
        // give; of a reference, the generation it names.
        std::int32_t generation = 0;
        // Set by the loader on an object that the cross-reference data lists
        // but whose body could not be read; a reference to it cannot be written.
        bool failedToLoad = false;

        // Turns a null item into a simple token item.
        bool Load(Type newType, std::string newText);
        // Back to an empty null item of the same owner.
        void Reset();
        // Drops children, entries and target (releasing their references).
        void ReleaseChildren() noexcept;

        Item& Get(std::string_view key);
        const Item& Get(std::string_view key) const;
        bool Has(std::string_view key) const;
        bool IsName(std::string_view name) const;
        void AsName(std::string_view name) const;
        Item& AsName(std::string_view key, std::string_view name);
        std::vector<Item>& AsArray();
        const std::vector<Item>& AsArray() const;
        Item& AsObject();
        const Item& AsObject() const;
        Dictionary& AsDictionary();
        const Dictionary& AsDictionary() const;
        std::shared_ptr<Item> AsRefer() const;
        Item& Resolve() const;
        std::int32_t AsInteger() const;

        // Reads tokens and appends children until the mode's end condition.
        bool Parse(Type mode, Input& in);
        // As Parse in mode fullload, but stops once the first child can no
        // longer change: at the latest after three top-level values that are
        // not comments, and after the first one unless it is an integer, or
        // a dictionary that "stream" follows.
        bool ParseFirstValue(Input& in);

        std::string GetString() const;
        void SetString(std::string_view bytes);
        std::string GetBinary() const;
        void SetBinary(std::string_view bytes);

        std::string DecodeStream() const;
        // As DecodeStream, but nothing when the data would inflate to more
        // than `budget` bytes while that is below the usual limit.
        std::optional<std::string> DecodeStreamWithin(std::uint64_t budget) const;
        void SetStreamData(std::string_view bytes);

        // Appends the item to `out`; `state` tells how the output ended (0 a
        // line end or nothing, 1 a regular character, 2 a delimiter).
        int Write(std::string& out, int state) const;

    private:
        bool ParseAt(Type mode, Input& in, int depth, int* budget);
        bool ParseStreamData(Type mode, Input& in, std::size_t keywordEnd);
    };

    PDF();
    ~PDF();
    PDF(const PDF&) = delete;
    PDF& operator=(const PDF&) = delete;

    std::string header;
    std::vector<std::shared_ptr<Item>> objects;
    std::map<std::int32_t, std::int32_t> index;
    Item trailer;
    std::int32_t maxNumber = 0;
    bool parsingObjects = false;
    // The object a parse asked to wait for when it threw the retry request.
    std::int32_t awaitedNumber = -1;
    // Set by Load when the cross-reference data leads to objects other than
    // the ones it names: the file is damaged, not of another kind.
    bool damaged = false;
    // The size of the file Load read; the work of later steps is bounded by it.
    std::uint64_t loadedBytes = 0;

    std::shared_ptr<Item> GetObject(std::int32_t number);
    std::shared_ptr<Item> FindObject(std::int32_t number) const;

    bool Load(Input& in);
    void Compact();
    bool Save(std::string& out);
};

// Deepest nesting of arrays, dictionaries and objects the parser accepts.
inline constexpr int kMaxNesting = 500;

} // namespace corvelle
