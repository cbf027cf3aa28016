#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvelle {

// A seekable reader over bytes held in memory; positions are byte offsets
// from the start of the data. The data must outlive the reader.
class Input {
public:
    explicit Input(std::string_view data) : data_(data) {}

    std::string_view Data() const { return data_; }
    std::size_t Size() const { return data_.size(); }
    std::size_t Tell() const { return pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

    // Moves to an absolute position. A position outside the data leaves the
    // reader at the end, so that every later read sees the end, and gives false.
    bool Seek(std::int64_t pos);

    // The next byte (0 to 255) without consuming it, or -1 at the end.
    int Peek() const { return PeekAt(0); }
    int PeekAt(std::size_t ahead) const;
    // The next byte, consumed, or -1 at the end.
    int Get();

    // How far the reader has looked since MarkReach: the furthest position it
    // stood at, or that a scan reached which found no whole token there (an
    // unended string, say). The loader pays for each parse by it.
    void MarkReach() { reach_ = pos_; }
    std::size_t Reach() const { return reach_ > pos_ ? reach_ : pos_; }
    void Reached(std::size_t pos)
    {
        if (pos > reach_)
            reach_ = pos;
    }

    // Position of the first "endstream" at or after `from`, or npos. The
    // positions are found in one scan on first use, so that many damaged
    // streams do not each scan the rest of the file.
    std::size_t FindEndstream(std::size_t from);

private:
    std::string_view data_;
    std::size_t pos_ = 0;
    std::size_t reach_ = 0;
    bool endstreamsScanned_ = false;
    std::vector<std::size_t> endstreams_;
};

// Byte classes of the PDF syntax.
inline bool IsWhite(int c)
{
    return c == 32 || (c >= 9 && c <= 13 && c != 11);
}
inline bool IsDelimiter(int c)
{
    switch (c) {
    case '%':
    case '(':
    case ')':
    case '/':
    case '<':
    case '>':
    case '[':
    case ']':
        return true;
    default:
        return false;
    }
}
inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsHexDigit(int c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// True when the reader stands at the end of its data.
bool IsEnd(const Input& in);
// Consumes white bytes up to the next other byte or the end.
void SkipWhite(Input& in);
// Compares the next bytes with `keyword` (all of it when count is -1, else its
// first `count` bytes). On a match the reader stands after them; otherwise it
// has not moved.
bool MatchKeyword(Input& in, std::string_view keyword, int count = -1);
// Reads an optional sign and decimal digits (accumulated modulo 2^32) that
// must be followed by white, a delimiter or the end; white is not consumed.
// Throws PDF::SyntaxError with the reader back where it was otherwise.
std::int32_t ReadInteger(Input& in);

} // namespace corvelle
