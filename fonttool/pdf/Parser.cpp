/*
 * Parses PDF syntax from an Input into trees of PDF::Item. ParseAt reads one token per pass,
 * pushing scalars into items, recursing for arrays, dictionaries and nested objects, and folding
 * "n g R" and "n g obj" back onto the two integers before them. Its mode says what closes the
 * current item: "]" for an array, ">>" for a dictionary, "endobj" for an object and end of input
 * for fullload, while objectreading first expects the "n g obj" header. ParseFirstValue bounds the
 * loop with a token budget and FirstValueSettled, and ParseStreamData takes stream bytes by
 * "/Length" or by searching for "endstream". The string accessors convert between stored encoded
 * text and raw bytes.
 */
#include "fonttool/pdf/Decimal.h"
#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/Pdf.h"
#include "fonttool/pdf/StringCodec.h"
#include "platform/base/NumberFormat.h"

#include <algorithm>

namespace corvelle {

namespace {

constexpr std::string_view kEndstream = "endstream";
constexpr std::string_view kStream = "stream";

// Negative values, which ParseAt takes as end of input, are never regular.
bool IsRegular(int c)
{
    return c >= 0 && !IsWhite(c) && !IsDelimiter(c);
}

// For example, in "12/Name" the number ends at '/', but in "12a" the byte 'a' is regular, so no
// token ends there.
bool IsTokenEnd(std::string_view data, std::size_t pos)
{
    return pos >= data.size() || !IsRegular(static_cast<unsigned char>(data[pos]));
}

// A token scan that ended at `end` without a whole token: the parse fails,
// and the reader has looked that far.
bool Unended(Input& in, std::size_t end)
{
    in.Reached(end);
    return false;
}

// Whether the keyword "stream" comes next, after white space and comments
// (which are looked at, not read).
bool StreamFollows(Input& in)
{
    const std::string_view data = in.Data();
    std::size_t at = in.Tell();
    for (;;) {
        while (at < data.size() && IsWhite(static_cast<unsigned char>(data[at])))
            ++at;
        // The loop alternates skipping white space and skipping a '%' comment up to its line end,
        // and stops at the first other byte.
        if (at >= data.size() || data[at] != '%')
            break;
        while (at < data.size() && data[at] != '\r' && data[at] != '\n')
            ++at;
    }
    // Only the look-ahead extent is reported; the read position stays where it was.
    in.Reached(at);
    const std::size_t end = at + kStream.size();
    if (data.substr(at, kStream.size()) != kStream)
        return false;
    // The keyword must not run on into a letter or digit, so "streams" or "stream1" do not count,
    // while "stream" at the very end of the data does.
    return end >= data.size() ||
           (!IsLetter(static_cast<unsigned char>(data[end])) && !IsDigit(static_cast<unsigned char>(data[end])));
}

// Whether the first of the values read so far at the top level can no
// longer change: later tokens make one value of earlier ones only as "R" or
// "obj" after two integers, and as "stream" after a dictionary.
bool FirstValueSettled(const std::vector<PDF::Item>& items, Input& in)
{
    const PDF::Item& first = items.front();
    // A dictionary stays open only while "stream" may still turn it into a stream.
    if (first.type == PDF::Type::dictionary)
        return !StreamFollows(in);
    if (first.type != PDF::Type::integer)
        return true;
    // Comments are skipped. "12 /A" settles the integer, but "12 0" does not yet, since "R" or
    // "obj" may still follow.
    const auto second = std::find_if(items.begin() + 1, items.end(),
                                     [](const PDF::Item& item) { return item.type != PDF::Type::comment; });
    return second != items.end() && second->type != PDF::Type::integer;
}

PDF::Item MakeToken(PDF* owner, PDF::Type type, std::string_view text)
{
    PDF::Item item(owner);
    item.Load(type, std::string(text));
    return item;
}

} // namespace

// Without a budget the loop runs until the mode's closing token, end of input in fullload, or a
// failure.
bool PDF::Item::Parse(Type mode, Input& in)
{
    return ParseAt(mode, in, 0, nullptr);
}

bool PDF::Item::ParseFirstValue(Input& in)
{
    // Three tokens cover the longest first value, "1 0 R" or "1 0 obj". Comments do not use up the
    // budget, and an array, dictionary or nested object counts as one token because it is parsed
    // by a child without a budget.
    int budget = 3;
    return ParseAt(Type::fullload, in, 0, &budget);
}

// Each pass starts at Tell. Scalar branches push one item and finish with SkipWhite, so the next
// pass begins at a non-white byte.
bool PDF::Item::ParseAt(Type mode, Input& in, int depth, int* budget)
{
    // Each nested array, dictionary or object adds one level, so kMaxNesting bounds the recursion.
    if (depth > kMaxNesting)
        return false;
    const std::string_view data = in.Data();
    const std::size_t size = data.size();

    for (;;) {
        const std::size_t start = in.Tell();
        const int c = in.Peek();
        if (c < 0) {
            // Only fullload accepts end of input as a complete item; other modes fail because
            // their closing token never came.
            if (mode == Type::fullload) {
                type = Type::fullload;
                return true;
            }
            return false;
        }

        if (c == '%') {
            std::size_t end = start;
            while (end < size && data[end] != '\r' && data[end] != '\n')
                ++end;
            // The comment is kept as an item without its line end, and the line ends after it are
            // consumed. The continue bypasses the budget check.
            items.push_back(MakeToken(owner, Type::comment, data.substr(start, end - start)));
            while (end < size && (data[end] == '\r' || data[end] == '\n'))
                ++end;
            in.Seek(static_cast<std::int64_t>(end));
            continue;
        }

        if (c == '/') {
            std::size_t end = start + 1;
            while (end < size) {
                const auto b = static_cast<unsigned char>(data[end]);
                // A name runs over printable ASCII up to a delimiter, so a lone "/" fails.
                if (b < 0x21 || b > 0x7E || IsDelimiter(b))
                    break;
                ++end;
            }
            if (end == start + 1)
                return false;
            items.push_back(MakeToken(owner, Type::name, data.substr(start, end - start)));
            in.Seek(static_cast<std::int64_t>(end));
            SkipWhite(in);
        } else if (c == '[' || (c == '<' && in.PeekAt(1) == '<')) {
            const bool isArray = c == '[';
            in.Seek(static_cast<std::int64_t>(start + (isArray ? 1 : 2)));
            SkipWhite(in);
            Item child(owner);
            if (!child.ParseAt(isArray ? Type::array : Type::dictionary, in, depth + 1, nullptr))
                return false;
            items.push_back(std::move(child));
        } else if (c == '<') {
            std::size_t end = start + 1;
            int hexDigits = 0;
            // White space is allowed between hex digits; any other byte, or data ending before
            // '>', fails. "<>" has no digits and fails, and the stored text keeps both brackets,
            // as in "<48 65>".
            for (;;) {
                if (end >= size)
                    return Unended(in, end);
                const auto b = static_cast<unsigned char>(data[end]);
                if (b == '>')
                    break;
                if (IsHexDigit(b))
                    ++hexDigits;
                else if (!IsWhite(b))
                    return Unended(in, end);
                ++end;
            }
            if (hexDigits == 0)
                return false;
            ++end;
            items.push_back(MakeToken(owner, Type::binary, data.substr(start, end - start)));
            in.Seek(static_cast<std::int64_t>(end));
            SkipWhite(in);
        } else if (c == ']') {
            in.Get();
            SkipWhite(in);
            // The bracket is consumed first, but a "]" outside an array still fails.
            if (mode != Type::array)
                return false;
            type = Type::array;
            return true;
        } else if (c == '>') {
            if (in.PeekAt(1) != '>')
                return false;
            in.Seek(static_cast<std::int64_t>(start + 2));
            SkipWhite(in);
            if (mode != Type::dictionary)
                return false;
            // Entries must alternate name and value. "<< /A 1 /B >>" has three items and fails,
            // with the type left null.
            bool pairsFit = items.size() % 2 == 0;
            for (std::size_t i = 0; pairsFit && i < items.size(); i += 2)
                pairsFit = items[i].type == Type::name;
            if (!pairsFit) {
                type = Type::null;
                return false;
            }
            // insert_or_assign keeps the last value of a repeated key. items is cleared because
            // the pairs now live in dict.
            for (std::size_t i = 0; i < items.size(); i += 2)
                dict.insert_or_assign(std::move(items[i].text), std::move(items[i + 1]));
            items.clear();
            type = Type::dictionary;
            return true;
        } else if (c == '(') {
            std::size_t end = start + 1;
            int nesting = 1;
            // Parentheses nest, and a backslash skips the byte after it, so "\(" does not count.
            // An escaped CR LF or LF CR pair is skipped as one, and the stored text keeps the
            // outer parentheses.
            while (nesting > 0) {
                if (end >= size)
                    return Unended(in, end);
                const char b = data[end++];
                if (b == '\\') {
                    if (end >= size)
                        return Unended(in, end);
                    const char escaped = data[end++];
                    if (end < size && ((escaped == '\r' && data[end] == '\n') || (escaped == '\n' && data[end] == '\r')))
                        ++end;
                } else if (b == '(') {
                    ++nesting;
                } else if (b == ')') {
                    --nesting;
                }
            }
            items.push_back(MakeToken(owner, Type::string, data.substr(start, end - start)));
            in.Seek(static_cast<std::int64_t>(end));
            SkipWhite(in);
        } else if (IsLetter(c)) {
            std::size_t end = start + 1;
            while (end < size && (IsLetter(static_cast<unsigned char>(data[end])) || IsDigit(static_cast<unsigned char>(data[end]))))
                ++end;
            // A keyword must end at a token end; for example "abc-" fails, because '-' is regular.
            if (!IsTokenEnd(data, end))
                return Unended(in, end);
            const std::string_view word = data.substr(start, end - start);
            in.Seek(static_cast<std::int64_t>(end));
            SkipWhite(in);

            // In any other mode "endobj" is handled like an unknown keyword: kept as a word in
            // fullload and a failure elsewhere.
            if (word == "endobj" && mode == Type::object) {
                type = Type::object;
                return true;
            }
            if (word == "R" || word == "obj") {
                // Look back over comments for the object and generation numbers.
                std::int64_t numbers[2] = {0, 0};
                int found = 0;
                std::size_t from = items.size();
                while (from > 0 && found < 2) {
                    const Item& child = items[from - 1];
                    if (child.type == Type::comment) {
                        --from;
                        continue;
                    }
                    // Walking back, numbers[0] gets the nearer integer (the generation) and
                    // numbers[1] the object number; for "5 0 R" that gives {0, 5}. A non-integer
                    // or an unparsable integer stops the search.
                    if (child.type != Type::integer || !ToDecimal(child.text, numbers[found]))
                        break;
                    ++found;
                    --from;
                }
                // Object numbers start at 1: a reference to 0 or below would be
                // written onto object 0 or onto a renumbered object.
                if (found == 2 && numbers[1] >= 1) {
                    const auto objectNumber = static_cast<std::int32_t>(numbers[1]);
                    const auto generationNumber = static_cast<std::int32_t>(numbers[0]);
                    // This removes both integers and any comments between them and the keyword.
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(from), items.end());
                    if (word == "R") {
                        Item child(owner);
                        child.type = Type::refer;
                        child.number = objectNumber;
                        child.generation = generationNumber;
                        if (owner)
                            child.target = owner->GetObject(objectNumber);
                        items.push_back(std::move(child));
                    } else if (mode == Type::objectreading) {
                        number = objectNumber;
                        generation = generationNumber;
                        if (std::any_of(items.begin(), items.end(), [](const Item& i) { return i.type != Type::comment; }))
                            return false;
                        items.clear();
                        mode = Type::object;
                        continue;
                    } else {
                        // In other modes "obj" opens a nested object that a child parses up to its
                        // "endobj".
                        Item child(owner);
                        child.number = objectNumber;
                        child.generation = generationNumber;
                        if (!child.ParseAt(Type::object, in, depth + 1, nullptr))
                            return false;
                        items.push_back(std::move(child));
                    }
                } else if (mode == Type::fullload) {
                    items.push_back(MakeToken(owner, Type::word, word));
                } else {
                    return false;
                }
            } else if (word == "stream") {
                // The keyword end is passed on because SkipWhite has already moved past the line
                // end the stream data depends on.
                if (!ParseStreamData(mode, in, end))
                    return false;
            } else if (word == "true" || word == "false" || word == "null" || mode == Type::fullload) {
                items.push_back(MakeToken(owner, Type::word, word));
            } else {
                return false;
            }
        } else {
            std::size_t end = start;
            // The number takes an optional sign, digits, and an optional point with digits. It is
            // real only if digits follow the point, so "5." stays an integer token and ".5" is
            // real, while "-" or "." alone fails.
            if (data[end] == '+' || data[end] == '-')
                ++end;
            std::size_t digits = 0;
            while (end < size && IsDigit(static_cast<unsigned char>(data[end]))) {
                ++end;
                ++digits;
            }
            Type numberType = Type::integer;
            if (end < size && data[end] == '.') {
                ++end;
                std::size_t decimals = 0;
                while (end < size && IsDigit(static_cast<unsigned char>(data[end]))) {
                    ++end;
                    ++decimals;
                }
                if (decimals > 0)
                    numberType = Type::real;
                digits += decimals;
            }
            if (digits == 0 || !IsTokenEnd(data, end))
                return Unended(in, end);
            items.push_back(MakeToken(owner, numberType, data.substr(start, end - start)));
            in.Seek(static_cast<std::int64_t>(end));
            SkipWhite(in);
        }

        // Every token except a comment decrements the budget. The first value ends the parse as
        // fullload when the budget reaches zero or the value can no longer change.
        if (budget && (--*budget == 0 || FirstValueSettled(items, in))) {
            type = Type::fullload;
            return true;
        }
    }
}

bool PDF::Item::ParseStreamData(Type mode, Input& in, std::size_t keywordEnd)
{
    const std::string_view data = in.Data();
    const std::size_t size = data.size();

    // The data begins after the line end that follows the keyword.
    std::size_t dataStart = keywordEnd;
    // For example, "stream\r\n" puts the data two bytes after the keyword. A CR, an LF or a CR LF
    // pair is skipped once.
    if (dataStart < size && data[dataStart] == '\r') {
        ++dataStart;
        if (dataStart < size && data[dataStart] == '\n')
            ++dataStart;
    } else if (dataStart < size && data[dataStart] == '\n') {
        ++dataStart;
    }

    // The stream's dictionary is the last non-comment item, if that item is a dictionary.
    // Otherwise dictionaryAt stays at items.size(), which means there is none.
    std::size_t dictionaryAt = items.size();
    for (std::size_t i = items.size(); i > 0; --i) {
        if (items[i - 1].type != Type::comment) {
            if (items[i - 1].type == Type::dictionary)
                dictionaryAt = i - 1;
            break;
        }
    }
    const bool hasDictionary = dictionaryAt < items.size();

    // -1 means the length is unknown, which later selects the "endstream" search.
    std::int64_t length = -1;
    if (hasDictionary) {
        Item& dictionary = items[dictionaryAt];
        const auto entry = dictionary.dict.find("/Length");
        if (entry != dictionary.dict.end()) {
            Item& value = entry->second;
            if (value.type == Type::integer) {
                if (!ToDecimal(value.text, length))
                    length = -1;
            } else if (value.type == Type::refer && value.target) {
                const Item& lengthObject = *value.target;
                // A referenced object still of null type is not loaded yet. While objects are
                // being parsed, its number goes into awaitedNumber, this item is reset and a
                // "RETRY" LogicError is thrown; otherwise the length stays unknown.
                if (lengthObject.type == Type::null) {
                    if (owner && owner->parsingObjects) {
                        owner->awaitedNumber = lengthObject.number;
                        Reset();
                        throw LogicError("RETRY: stream has undefined length object");
                    }
                } else if (lengthObject.type == Type::object && lengthObject.generation == value.generation &&
                           !lengthObject.items.empty() && lengthObject.items.front().type == Type::integer &&
                           ToDecimal(lengthObject.items.front().text, length)) {
                    Item direct = lengthObject.items.front();
                    value = std::move(direct);
                }
            }
        }
    }

    if (length >= 0) {
        // length is only set when a dictionary was found, so dictionaryAt is valid here, and the
        // comments after the dictionary are dropped.
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(dictionaryAt) + 1, items.end());
        // The length must fit in the remaining data, and after white space "endstream" must
        // follow. For example, with dataStart 100 and length 10, bytes 100 to 109 are taken. If
        // either check fails, the code falls back to the search below.
        if (static_cast<std::uint64_t>(length) <= size - dataStart) {
            std::size_t after = dataStart + static_cast<std::size_t>(length);
            while (after < size && IsWhite(static_cast<unsigned char>(data[after])))
                ++after;
            in.Reached(after);
            if (data.substr(after, kEndstream.size()) == kEndstream) {
                Item& stream = items[dictionaryAt];
                stream.text.assign(data.substr(dataStart, static_cast<std::size_t>(length)));
                // The dictionary item itself becomes the stream: its dict keeps the entries and
                // its text holds the raw bytes.
                stream.type = Type::stream;
                in.Seek(static_cast<std::int64_t>(after + kEndstream.size()));
                SkipWhite(in);
                return true;
            }
        }
    }

    // No usable length: the data runs up to the line end before "endstream".
    const std::size_t found = in.FindEndstream(dataStart);
    if (found == std::string_view::npos) {
        // Only fullload tolerates a missing "endstream": the rest of the data is skipped and
        // "stream" is kept as a plain word.
        if (mode != Type::fullload)
            return false;
        in.Seek(static_cast<std::int64_t>(size));
        items.push_back(MakeToken(owner, Type::word, "stream"));
        return true;
    }
    std::size_t dataEnd = found;
    // One line end before "endstream" is trimmed (CR LF, LF or CR), so "abc\r\nendstream" yields
    // "abc".
    if (dataEnd > dataStart && data[dataEnd - 1] == '\n') {
        --dataEnd;
        if (dataEnd > dataStart && data[dataEnd - 1] == '\r')
            --dataEnd;
    } else if (dataEnd > dataStart && data[dataEnd - 1] == '\r') {
        --dataEnd;
    }
    in.Seek(static_cast<std::int64_t>(found + kEndstream.size()));
    SkipWhite(in);

    const std::string_view bytes = data.substr(dataStart, dataEnd - dataStart);
    // "/Length" is rewritten to the byte count found, for example 3 for "abc", replacing any
    // direct or indirect value. Without a dictionary, a bare stream item is appended.
    if (hasDictionary) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(dictionaryAt) + 1, items.end());
        Item& stream = items[dictionaryAt];
        stream.text.assign(bytes);
        stream.type = Type::stream;
        Item lengthItem(owner);
        lengthItem.Load(Type::integer, base::FormatInt(static_cast<long long>(bytes.size())));
        stream.dict.insert_or_assign(std::string("/Length"), std::move(lengthItem));
    } else {
        Item stream(owner);
        stream.type = Type::stream;
        stream.text.assign(bytes);
        items.push_back(std::move(stream));
    }
    return true;
}

// Each accessor works only on an item of the matching type and throws LogicError otherwise. text
// keeps the encoded form: the getter decodes it, and the setter re-encodes the given bytes into
// it.
std::string PDF::Item::GetString() const
{
    if (type != Type::string)
        throw LogicError("Not pdf-string");
    return DecodeLiteral(text);
}

void PDF::Item::SetString(std::string_view bytes)
{
    if (type != Type::string)
        throw LogicError("Not pdf-string");
    std::string out;
    AppendLiteral(out, bytes);
    text = std::move(out);
}

// Like the string pair, but text holds hexadecimal digits.
std::string PDF::Item::GetBinary() const
{
    if (type != Type::binary)
        throw LogicError("Not pdf-binary");
    return DecodeHex(text);
}

void PDF::Item::SetBinary(std::string_view bytes)
{
    if (type != Type::binary)
        throw LogicError("Not pdf-binary");
    std::string out;
    AppendHex(out, bytes);
    text = std::move(out);
}

} // namespace corvelle
