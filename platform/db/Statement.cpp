/*
 * Wraps one prepared SQLite statement and maps values between SQLite and Variant. A statement is
 * prepared by a constructor, bound with Bind, run with Step until it returns false, and Reset to
 * run again. KindFromDeclaredType turns a column's declared type into a ColumnKind. ReadColumn
 * uses that kind to give stored integers and floats their Bool, Date or Double meaning.
 * ConvertForColumn goes the other way, shaping a value before it is written and throwing when text
 * cannot become the column's kind. QuoteName makes a table or column name safe to splice into SQL.
 */
#include "platform/db/Statement.h"

#include "platform/db/Error.h"
#include "platform/db/NoCase.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace db::detail {
namespace {

bool Contains(const std::string& upper, const char* part)
{
    return upper.find(part) != std::string::npos;
}

// A text that is a number and nothing else (blanks around it allowed).
std::optional<double> WholeNumber(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return negative ? -v : v;
}

[[noreturn]] void Mismatch(std::string_view column)
{
    throw Error("列 '" + std::string(column) + "' に書ける型の値ではありません。");
}

// Rejects NaN, infinities and magnitudes above 9.0e18, which keeps the cast inside the int64
// range. Under the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
std::int64_t RoundToInt(double v, std::string_view column)
{
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
        Mismatch(column);
    return static_cast<std::int64_t>(std::nearbyint(v)); // halves to even
}

} // namespace

// Substring tests in a fixed order, where the first hit wins. "LONGTEXT" is Text because Text is
// tested before LONG. "DATETIME" is Date, and "BIGINT" is Integer. A null or empty type gives Any.
ColumnKind KindFromDeclaredType(const char* declared)
{
    if (!declared || !*declared)
        return ColumnKind::Any;
    std::string upper(declared);
    // ASCII-only uppercasing, independent of the locale.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (Contains(upper, "TEXT") || Contains(upper, "CHAR") || Contains(upper, "CLOB") || Contains(upper, "MEMO"))
        return ColumnKind::Text;
    if (Contains(upper, "YESNO") || Contains(upper, "BIT") || Contains(upper, "BOOL"))
        return ColumnKind::Bool;
    if (Contains(upper, "DATE") || Contains(upper, "TIME"))
        return ColumnKind::Date;
    if (Contains(upper, "DOUB") || Contains(upper, "REAL") || Contains(upper, "FLOA") || Contains(upper, "NUMERIC") || Contains(upper, "DECIMAL"))
        return ColumnKind::Double;
    if (Contains(upper, "INT") || Contains(upper, "COUNTER") || Contains(upper, "LONG"))
        return ColumnKind::Integer;
    return ColumnKind::Any;
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db)
{
    const char* tail = nullptr;
    // Only the first statement of the text is compiled. `tail` is not examined, so any text after
    // it is never run.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK) {
        // Message and code are copied before the finalize, so the error reported is the one from
        // the prepare.
        const std::string message = sqlite3_errmsg(db);
        const int code = sqlite3_extended_errcode(db);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw Error(message, code);
    }
    // A text holding only blanks or comments prepares without error but yields no statement.
    if (!stmt_)
        throw Error("SQL 文が空です。");
}

Statement::Statement(sqlite3* db, std::string_view sql, std::nothrow_t) : db_(db)
{
    // Any failure, or an empty text, leaves `stmt_` null, so ok() is false.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::Bind(const std::vector<Variant>& params)
{
    // A count mismatch throws before anything is bound. Parameters are 1-based, so element 0 goes
    // to "?" number 1.
    if (sqlite3_bind_parameter_count(stmt_) != static_cast<int>(params.size()))
        throw Error("SQL 文の \"?\" の数と値の数が合いません。");
    for (std::size_t i = 0; i < params.size(); ++i)
        Bind(static_cast<int>(i) + 1, params[i]);
}

void Statement::Bind(int index, const Variant& value)
{
    int rc = SQLITE_OK;
    switch (value.type()) {
    case Variant::Type::Null:
        rc = sqlite3_bind_null(stmt_, index);
        break;
    case Variant::Type::Integer:
    // A true Bool holds -1, so it is bound as the integer -1.
    case Variant::Type::Bool:
        rc = sqlite3_bind_int64(stmt_, index, value.ToInt());
        break;
    case Variant::Type::Double:
    // A Date is bound as its OLE day number.
    case Variant::Type::Date:
        rc = sqlite3_bind_double(stmt_, index, value.ToDouble());
        break;
    case Variant::Type::Text: {
        const std::string text = value.ToString();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `text` is
        // destroyed at the end of this case.
        rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        ThrowLastError(db_);
}

bool Statement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    ThrowLastError(db_);
}

void Statement::Reset()
{
    // The result of the last step was already reported by Step.
    sqlite3_reset(stmt_);
    // After this, every parameter is NULL until bound again.
    sqlite3_clear_bindings(stmt_);
}

Variant ReadColumn(sqlite3_stmt* stmt, int column, ColumnKind kind)
{
    // The value's storage class decides first, and `kind` then refines it. A stored float in an
    // Integer column stays Double, and text or blob always becomes Text.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const std::int64_t v = sqlite3_column_int64(stmt, column);
        switch (kind) {
        case ColumnKind::Bool:
            // Any non-zero integer reads as true, and is stored in the Variant as -1.
            return Variant::Bool(v != 0);
        case ColumnKind::Date:
            return Variant::Date(static_cast<double>(v));
        case ColumnKind::Double:
            return Variant::Double(static_cast<double>(v));
        default:
            return Variant::Integer(v);
        }
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, column);
        switch (kind) {
        case ColumnKind::Bool:
            return Variant::Bool(v != 0.0);
        case ColumnKind::Date:
            return Variant::Date(v);
        default:
            return Variant::Double(v);
        }
    }
    default: {
        // The text is fetched before its byte count, so the count matches the text form. A null
        // pointer gives an empty text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        return Variant::Text(text ? std::string(text, static_cast<std::size_t>(size)) : std::string());
    }
    }
}

Variant ConvertForColumn(const Variant& value, ColumnKind kind, std::string_view column)
{
    using T = Variant::Type;
    // Null passes into every kind unchanged, and Any columns accept every value as it is.
    if (value.IsNull() || kind == ColumnKind::Any)
        return value;
    const T type = value.type();
    switch (kind) {
    case ColumnKind::Text:
        return type == T::Text ? value : Variant::Text(value.ToString());
    case ColumnKind::Bool:
        if (type == T::Text) {
            // Only numbers and "True"/"False" make a Yes/No value.
            const std::string text = AsciiLower(value.ToString());
            // The text was lowercased above, so "TRUE" and "False" both match. A numeric text such
            // as " 0 " gives false, while "yes" throws.
            if (text == "true" || text == "false")
                return Variant::Bool(text == "true");
            const auto n = WholeNumber(text);
            if (!n)
                Mismatch(column);
            return Variant::Bool(*n != 0.0);
        }
        return Variant::Bool(value.ToBool());
    case ColumnKind::Integer:
        if (type == T::Integer || type == T::Bool)
            return Variant::Integer(value.ToInt());
        if (type == T::Text) {
            const auto n = WholeNumber(value.ToString());
            if (!n)
                Mismatch(column);
            // Text is rounded, so "3.7" stores 4, whereas Variant::ToInt truncates.
            return Variant::Integer(RoundToInt(*n, column));
        }
        return Variant::Integer(RoundToInt(value.ToDouble(), column));
    case ColumnKind::Double:
        if (type == T::Text) {
            const auto n = WholeNumber(value.ToString());
            if (!n)
                Mismatch(column);
            return Variant::Double(*n);
        }
        return Variant::Double(value.ToDouble());
    case ColumnKind::Date:
        if (type == T::Text) {
            // A date text is tried first. Otherwise a plain day number such as "2.5" is accepted.
            if (const auto date = ParseOleDate(value.ToString()))
                return Variant::Date(*date);
            const auto n = WholeNumber(value.ToString());
            if (!n)
                Mismatch(column);
            return Variant::Date(*n);
        }
        return Variant::Date(value.ToDouble());
    case ColumnKind::Any:
        break;
    }
    return value;
}

std::string QuoteName(std::string_view name)
{
    // a"b becomes "a""b", so the name cannot end the quoted identifier early.
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

} // namespace db::detail
