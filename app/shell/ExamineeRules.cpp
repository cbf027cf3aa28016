/*
 * Sorts heights and weights of examinees into register classes, reads typed integers the way the
 * editor does, turns stored date values into display text, and writes one register row through a
 * recordset. The classifiers and parsers work only on their arguments; only SaveRegisterRow
 * touches the database, opening "Data.dll" anew on each call. Date and time text both go through
 * the same conversion of a column value into date parts, so both are empty for the same values.
 */
#include "app/shell/ExamineeRules.h"

#include "app/reports/OleDate.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/StringTable.h"
#include "platform/db/Error.h"

#include <climits>
#include <cstdint>

std::string ClassifyHeightCode(int height, bool male)
{
    const double h = height;
    // The reference height is 169 for men and 158 for women; a male 178 is above 1.05*169 = 177.45
    // and at most 1.2*169 = 202.8, so "BZ".
    const double r = male ? 169 : 158;
    if (h <= r)
        return "ZP";
    if (h <= 1.05 * r)
        return "QP";
    if (h <= 1.2 * r)
        return "BZ";
    if (h <= 1.3 * r)
        return "QS";
    return "ZS";
}

std::string ClassifyStandardWeight(int height, int weight, bool male)
{
    // The subtraction is done in integers (wide enough for any int), the product as a double.
    const std::int64_t over = static_cast<std::int64_t>(height) - (male ? 80 : 70);
    // Standard weight s is (height − 80) * 0.7 for men, (height − 70) * 0.6 for women: a male 170
    // gives s = 63, so weight 60 falls between 0.9*s = 56.7 and 1.1*s = 69.3 and picks string
    // 61220.
    const double s = static_cast<double>(over) * (male ? 0.7 : 0.6);
    const double w = weight;
    int id = 61222;
    if (w <= 0.8 * s)
        id = 61218;
    else if (w <= 0.9 * s)
        id = 61219;
    else if (w <= 1.1 * s)
        id = 61220;
    else if (w <= 1.2 * s)
        id = 61221;
    return res::LoadString(id);
}

int ReadLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    // Blanks are the space and '\t' through '\r'.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 keeps the int64 from overflowing on long digit runs and lets
        // "-2147483648" become exactly INT_MIN, while "99999999999" stops at INT_MAX.
        if (value > static_cast<std::int64_t>(INT_MAX) + 1)
            value = static_cast<std::int64_t>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

namespace {
std::optional<db::DateParts> PartsOf(const db::Variant& value)
{
    const std::optional<double> date = reports::VariantToOleDate(value);
    // Empty when the value does not convert to a date.
    return date ? reports::OleDateParts(*date) : std::nullopt;
}
} // namespace

std::string FormatDateValue(const db::Variant& value, char separator)
{
    const auto p = PartsOf(value);
    if (!p)
        return {};
    const std::string sep(1, separator);
    return base::FormatPadded(p->year, 4) + sep + base::FormatPadded(p->month, 2) + sep + base::FormatPadded(p->day, 2);
}

std::string FormatTimeValue(const db::Variant& value)
{
    const auto p = PartsOf(value);
    if (!p)
        return {};
    return base::FormatPadded(p->hour, 2) + ":" + base::FormatPadded(p->minute, 2) + ":" + base::FormatPadded(p->second, 2);
}

bool SaveRegisterRow(const std::string& table, const std::string& idColumn, int& id,
                     const std::function<void(db::Recordset&)>& put)
{
    // An id of 0 is the only sign of a new row.
    const bool adding = id == 0;
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return false;
    // A new row needs the table's columns, not its rows.
    const bool opened = adding ? db.OpenRecordset("SELECT * FROM " + table + " WHERE 1=0")
                               : db.OpenRecordset("SELECT * FROM " + table + " WHERE " + idColumn + "=?",
                                                  {db::Variant::Integer(id)});
    if (!opened)
        return false;

    db::Recordset& rs = *db.m_pRecordset;
    bool written = false;
    try {
        if (adding)
            rs.AddNew();
        put(rs);
        rs.Update();
        written = true;
    } catch (const db::Error& e) {
        // A database error is shown here and leaves written false; no other exception is caught.
        base::ShowMessage(e.Description());
    }
    // The recordset is closed before the identity query is opened on the same database.
    rs.Close();

    // A failed insert made no row: there is no identity to read.
    if (adding && written && db.OpenRecordset("select @@IDENTITY as " + idColumn)) {
        // With no identity row, id keeps its 0.
        if (!rs.IsEOF())
            id = static_cast<int>(rs.GetCollect(idColumn).ToInt());
        rs.Close();
    }
    return written;
}
