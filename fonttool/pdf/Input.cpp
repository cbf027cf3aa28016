/*
 * Implements the byte reader and its token helpers: the position moves only through Get and Seek,
 * and Seek records the position it leaves so that Reach covers backward jumps.
 */
#include "fonttool/pdf/Input.h"

#include "fonttool/pdf/Pdf.h"

#include <algorithm>

namespace corvelle {

namespace {
constexpr std::string_view kEndstream = "endstream";
}

bool Input::Seek(std::int64_t pos)
{
    // The position being left is noted as reached first, so a seek back does not lose how far the
    // reader had looked.
    Reached(pos_);
    if (pos < 0 || static_cast<std::uint64_t>(pos) > data_.size()) {
        pos_ = data_.size();
        return false;
    }
    pos_ = static_cast<std::size_t>(pos);
    return true;
}

int Input::PeekAt(std::size_t ahead) const
{
    // The test is written so that pos_ + ahead cannot overflow; a position at or past the end
    // gives -1.
    if (ahead >= data_.size() || pos_ >= data_.size() - ahead)
        return -1;
    return static_cast<unsigned char>(data_[pos_ + ahead]);
}

int Input::Get()
{
    const int c = Peek();
    if (c >= 0)
        ++pos_;
    return c;
}

std::size_t Input::FindEndstream(std::size_t from)
{
    // All positions are collected in ascending order on the first call, so each later lookup is a
    // binary search for the first one at or after `from`.
    if (!endstreamsScanned_) {
        endstreamsScanned_ = true;
        for (std::size_t at = data_.find(kEndstream); at != std::string_view::npos;
             at = data_.find(kEndstream, at + 1))
            endstreams_.push_back(at);
    }
    const auto found = std::lower_bound(endstreams_.begin(), endstreams_.end(), from);
    return found == endstreams_.end() ? std::string_view::npos : *found;
}

bool IsEnd(const Input& in)
{
    return in.AtEnd();
}

void SkipWhite(Input& in)
{
    while (IsWhite(in.Peek()))
        in.Get();
}

bool MatchKeyword(Input& in, std::string_view keyword, int count)
{
    std::size_t n = keyword.size();
    // For example, keyword "endobj" with count 3 matches "end", and count 0 matches nothing and
    // succeeds without moving.
    if (count >= 0)
        n = std::min(n, static_cast<std::size_t>(count));
    const std::string_view data = in.Data();
    const std::size_t pos = in.Tell();
    if (pos > data.size() || data.size() - pos < n || data.substr(pos, n) != keyword.substr(0, n))
        return false;
    in.Seek(static_cast<std::int64_t>(pos + n));
    return true;
}

std::int32_t ReadInteger(Input& in)
{
    const std::size_t start = in.Tell();
    if (in.Peek() == '+' || in.Peek() == '-')
        in.Get();
    // The sign is read back from the start byte, since the consumed byte is not kept.
    const bool negative = start < in.Size() && in.Data()[start] == '-';
    std::uint32_t value = 0;
    int digits = 0;
    while (IsDigit(in.Peek())) {
        value = value * 10u + static_cast<std::uint32_t>(in.Get() - '0');
        ++digits;
    }
    const int next = in.Peek();
    // A token such as "12.5" fails here and, back at its start, reports not a number; only a token
    // that starts with a dot, like ".5", reports a real number.
    if (digits == 0 || !(next < 0 || IsWhite(next) || IsDelimiter(next))) {
        in.Seek(static_cast<std::int64_t>(start));
        if (in.Peek() == '.')
            throw PDF::SyntaxError("Integer but real number.");
        throw PDF::SyntaxError("Integer but not number.");
    }
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

} // namespace corvelle
