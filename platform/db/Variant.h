#pragma once
#include <cstdint>
#include <string>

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

} // namespace db
