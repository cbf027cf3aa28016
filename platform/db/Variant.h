#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace db {

// One column value as the database layer hands it out, keeping the
// distinctions callers need. Yes/No columns read as Bool (true is -1 as an
// integer); dates as OLE dates: days since 1899-12-30 as a double, local time.
class Variant {
public:
    enum class Type { Null, Integer, Double, Text, Bool, Date };

    Variant() = default; // Null
    static Variant Integer(std::int64_t v);
    static Variant Double(double v);
    static Variant Text(std::string v);
    static Variant Bool(bool v);
    static Variant Date(double oleDate);

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }

    // Conversions as callers of the original provider made them: Null gives
    // 0 / 0.0 / "" / false; a double converts to an integer toward zero; a
    // Bool is -1 or 0; a text converts by its leading number.
    std::int64_t ToInt() const;
    double ToDouble() const;
    std::string ToString() const; // numbers in C-locale form ("170", "1.5")
    bool ToBool() const;          // nonzero is true
    double ToOleDate() const;

    bool operator==(const Variant& other) const = default;

private:
    Type type_ = Type::Null;
    std::int64_t i_ = 0;
    double d_ = 0.0;
    std::string s_;
};

// A calendar date and time of day, as an OLE date holds it (local time, whole seconds).
struct DateParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const DateParts&) const = default;
};

// Days since 1899-12-30 with the time of day as the fraction. Before that day
// the whole part counts back while the fraction still counts forward
// (-1.25 is 1899-12-29 06:00), as OLE dates do.
double OleDateFromParts(const DateParts& parts);
// The parts of an OLE date, rounded to the nearest second.
DateParts PartsFromOleDate(double oleDate);
// The local date and time of t as an OLE date (whole seconds).
double OleDateFromTime(std::time_t t);

// Reads "2024-01-31", "2024/1/31" or either with " 10:05" or " 10:05:30"
// after it; nothing else.
std::optional<double> ParseOleDate(std::string_view text);

} // namespace db
