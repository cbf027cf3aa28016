/*
 * Keeps each measurement's ReportValue99 row and turns it into the report page.
 * BuildBodyCompositionTable looks the row up by MeasID. When the row is missing, AddRow copies the
 * examinee's latest row or computes one with ComputeBodyComposition, and the row is then read
 * again and passed to BuildBodyCompositionPage. The computed row comes from weight, height, sex
 * and age plus draws from `random`. The grading and bar-width helpers turn stored values into
 * display measures.
 */
#include "app/reports/BodyComposition.h"

#include "app/shell/CAdoDatabase.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Error.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

const char* const kOwnRowSql = "select * from ReportValue99 where MeasID=?";
// No rows are read: the recordset only carries the table's columns for the new row.
const char* const kAddRowSql = "select * from ReportValue99 where 1=0";
// Picks the examinee's row with the highest MeasID, found through MeasData's ExamerID. AddRow runs
// only while the measurement's own row is absent.
const char* const kLatestRowSql = "select top 1 rv.* from ReportValue99 rv left join MeasData md on "
                                  "rv.MeasID=md.MeasID where md.ExamerID=? order by rv.MeasID desc";

constexpr int kColumns = 28;

// Columns of the computed row that hold whole numbers (1-based).
bool IsIntegerColumn(int column)
{
    switch (column) {
    // These are the columns ComputeBodyComposition fills from the whole weight or from truncated
    // values, so the integer cast in AddRow drops nothing.
    case 9: case 12: case 16: case 18: case 24: case 25:
        return true;
    default:
        return false;
    }
}

std::string ColumnName(int column)
{
    return "Value" + base::FormatPadded(column, 2);
}

// Truncation toward zero, refused when the value is not finite or does not fit an int.
std::optional<int> TruncInt(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double t = std::trunc(value);
    // The range check comes before the cast, because converting an out-of-range double to int is
    // undefined.
    if (t < static_cast<double>(INT_MIN) || t > static_cast<double>(INT_MAX))
        return std::nullopt;
    return static_cast<int>(t);
}

double Hundredths(int v)
{
    return static_cast<double>(v) / 100.0;
}

bool OpenOwnRow(CAdoDatabase& db, int measId)
{
    return db.OpenRecordset(kOwnRowSql, {db::Variant::Integer(measId)});
}

// Reads columns Value01 .. Value28 of the current row by name.
BodyCompositionRow ReadRow(const db::Recordset& rs)
{
    BodyCompositionRow row;
    for (int c = 1; c <= kColumns; ++c) {
        const db::Variant v = rs.GetCollect(ColumnName(c));
        if (!v.IsNull())
            row[static_cast<std::size_t>(c - 1)] = v.ToDouble();
    }
    return row;
}

// Adds the measurement's row: a copy of the examinee's latest row when there is
// one, else computed. False when nothing could be tried (the database refused a
// statement, or the inputs give no values); a failure while storing is shown
// and counts as tried, so the caller reads back whatever the table now holds.
bool AddRow(CAdoDatabase& a, const ReportHeader& header, base::Lcg& random)
{
    if (!a.OpenRecordset(kAddRowSql))
        return false;

    CAdoDatabase b(false);
    if (!b.Open("Data.dll") || !b.OpenRecordset(kLatestRowSql, {db::Variant::Integer(header.ExamerID)}))
        return false;

    try {
        const bool copy = !b.m_pRecordset->IsEOF();
        BodyCompositionRow row;
        if (copy) {
            // The earlier row is taken column by column as it stands, Null columns included.
            for (int c = 1; c <= kColumns; ++c) {
                const db::Variant v = b.m_pRecordset->GetCollect(c);
                if (!v.IsNull())
                    row[static_cast<std::size_t>(c - 1)] = v.ToDouble();
            }
        } else {
            BodyCompositionInputs in;
            in.weight = BodyLeadingInteger(header.Weight);
            in.height = BodyLeadingInteger(header.Height);
            in.female = header.Female;
            in.age = header.Age;
            base::Lcg seeded = random;
            // Seeded from the clock in whole seconds, so rows computed within the same second get
            // the same draws.
            seeded.Seed(static_cast<std::uint32_t>(base::NowSeconds()));
            const std::optional<BodyCompositionRow> computed = ComputeBodyComposition(in, seeded);
            if (!computed)
                return false;
            random = seeded;
            row = *computed;
        }
        b.Close();

        db::Recordset& rs = *a.m_pRecordset;
        // The copy branch writes Null columns as Null; the computed branch skips empty columns 20
        // to 23 entirely.
        rs.AddNew();
        rs.PutCollect("MeasID", db::Variant::Integer(header.MeasID));
        for (int c = 1; c <= kColumns; ++c) {
            const std::optional<double>& v = row[static_cast<std::size_t>(c - 1)];
            if (copy) {
                rs.PutCollect(ColumnName(c), v ? db::Variant::Double(*v) : db::Variant());
            } else if (v) {
                // Whole-number columns go in as integers; the table keeps them as Double.
                rs.PutCollect(ColumnName(c), IsIntegerColumn(c)
                                                 ? db::Variant::Integer(static_cast<std::int64_t>(*v))
                                                 : db::Variant::Double(*v));
            }
        }
        rs.Update();
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
    }
    // Also reached after a caught db::Error: the caller's reread then decides whether a row
    // exists.
    return true;
}

} // namespace

int BodyLeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    // Skips blanks (space and \t to \r), takes one sign, then digits up to the first other
    // character: " -12kg" gives -12.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 stops overflow and lets "-2147483648" reach INT_MIN, while a
        // positive value is cut to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

std::optional<BodyCompositionRow> ComputeBodyComposition(const BodyCompositionInputs& in, base::Lcg& random)
{
    const int W = in.weight;
    const int H = in.height;
    if (W <= 0 || H <= 0)
        return std::nullopt;

    const double Wd = static_cast<double>(W);
    const double q = static_cast<double>(H) / (in.female ? 158.0 : 169.0);
    // The standard weight: a male with H = 170 gives (170 − 80) × 0.7 = 63. A male height of 80 or
    // less, or a female height of 70 or less, gives no row.
    const double S = in.female ? static_cast<double>(H - 70) * 0.6 : static_cast<double>(H - 80) * 0.7;
    if (!(S > 0.0))
        return std::nullopt;
    const double w = Wd / S;
    const double rf = in.female ? 0.2 : 0.17;
    const double band = in.female ? 0.17 : 0.14;

    base::Lcg gen = random;
    double v[kColumns + 1] = {};
    bool fail = false;
    // A failed truncation sets the flag and returns 0, so the rest still runs; the flag is checked
    // once, after every value is formed.
    auto trunc = [&fail](double x) {
        const std::optional<int> t = TruncInt(x);
        if (!t)
            fail = true;
        return t.value_or(0);
    };

    v[1] = Wd * 0.39;
    v[2] = Wd * 0.21;
    v[5] = (static_cast<double>(gen.Next() % 6) / 100.0 + band) * Wd;
    v[4] = Hundredths(trunc(Wd * 6.12));
    // v3 is what remains after v1, v2, v4 and v5, so those come first. A male with W = 70 and a
    // first draw of 0 gives 27.3, 14.7, 4.28 and 9.8, leaving about 13.92.
    v[3] = Hundredths(trunc((Wd - v[1] - v[2] - v[4] - v[5]) * 100.0));
    v[6] = v[2] + v[1];
    v[7] = v[6] + v[3];
    v[8] = v[7] + v[4];
    v[9] = Wd;
    v[10] = q * 1000.0 - 800.0;
    v[11] = w * 500.0 - 300.0;

    double m = v[7] / (Wd * 0.4);
    // A ratio outside 0.9..1.1 is replaced by a draw: 1.10 to 1.23 above, 0.75 to 0.89 below. m =
    // 1.0 gives v12 = 5 × (100 − 60) = 200.
    if (m > 1.1)
        m = static_cast<double>(gen.Next() % 14) / 100.0 + 1.1;
    else if (m < 0.9)
        m = static_cast<double>(gen.Next() % 15) / 100.0 + 0.75;
    v[12] = 5.0 * static_cast<double>(trunc(m * 100.0) - 60);

    v[13] = 2.5 * static_cast<double>(trunc(v[5] * 100.0 / (rf * Wd)) - 20);
    v[14] = static_cast<double>(trunc(v[5] * 1000.0 / Wd)) / 10.0;
    v[15] = static_cast<double>(gen.Next() % 15) / 100.0 + 0.85;
    v[16] = static_cast<double>(trunc(Wd * 100.0 / S));

    // Integer division truncates the BMI to one decimal: W = 70 and H = 170 give 7000000 / 28900 =
    // 242, so 24.2.
    const std::int64_t bmi = static_cast<std::int64_t>(W) * 100000 / (static_cast<std::int64_t>(H) * H);
    v[17] = static_cast<double>(bmi) / 10.0;

    const double Hd = static_cast<double>(H);
    const double age = static_cast<double>(in.age);
    const double bmr = in.female ? (Wd * 9.56 + 665.1) + Hd * 1.85 - age * 4.68
                                 : (Wd * 13.75 + 66.47) + 5.0 * Hd - age * 6.76;
    v[18] = static_cast<double>(trunc(bmr));
    v[19] = static_cast<double>(gen.Next() % 500) / 100.0 + 35.0;

    const int target = trunc(S);
    const long long d = static_cast<long long>(target) - W;
    const double dd = static_cast<double>(d);
    v[24] = static_cast<double>(target);
    v[25] = dd;
    // A positive gap d = trunc(S) − W is split 45% into v26 and the rest into v27. Otherwise v26
    // is the gap and v27 is 0: W = 70 and S = 63 give v26 = −7 and v27 = 0.
    v[26] = d > 0 ? dd * 0.45 : dd;
    v[27] = d > 0 ? dd - dd * 0.45 : 0.0;

    int low = 70;
    int high = 85;
    // v28 is drawn in steps of 0.1. q outside 0.9..1.1 or w outside 0.8..1.2 gives 60 to 69.9; q
    // within 0.95..1.05 and w within 0.9..1.1 gives 85 to 94.9; anything else gives 70 to 84.9.
    if (q < 0.9 || q > 1.1 || w < 0.8 || w > 1.2) {
        low = 60;
        high = 70;
    } else if (q >= 0.95 && q <= 1.05 && w >= 0.9 && w <= 1.1) {
        low = 85;
        high = 95;
    }
    v[28] = static_cast<double>(gen.Next() % ((high - low) * 10)) / 10.0 + static_cast<double>(low);

    if (fail)
        return std::nullopt;
    BodyCompositionRow row;
    for (int c = 1; c <= kColumns; ++c) {
        // Columns 20 to 23 are never set, so they stay Null.
        if (c < 20 || c > 23)
            row[static_cast<std::size_t>(c - 1)] = v[c];
    }
    random = gen;
    return row;
}

int WaistHipBarWidth(double ratio)
{
    if (!std::isfinite(ratio) || std::fabs(ratio) > 1e6)
        return 0;
    const long long hundredths = std::llround(ratio * 100.0);
    return static_cast<int>((hundredths - 65) * 10);
}

int FatRateBarWidth(double percent)
{
    // Truncates: 18.57 gives 185, and a non-finite or out-of-range value gives 0.
    return TruncInt(percent * 10.0).value_or(0);
}

BodyGrade GradeBodyRatio(double ratio)
{
    if (!std::isfinite(ratio))
        return BodyGrade::None;
    // The bounds are inclusive, so 0.9 and 1.1 both grade Standard; NaN and infinities grade None.
    if (ratio < 0.9)
        return BodyGrade::Low;
    if (ratio > 1.1)
        return BodyGrade::High;
    return BodyGrade::Standard;
}

BodyCompositionGrades GradeBodyComposition(int weight, int height, bool female, double value03, double value04,
                                           double value05, double value07)
{
    BodyCompositionGrades g;
    if (weight <= 0)
        return g; // no ratio can be formed
    const double W = static_cast<double>(weight);
    // Subtracting in long long keeps an extreme height from overflowing. An S of 0 or less leaves
    // only the weight grade None.
    const double S = female ? static_cast<double>(static_cast<long long>(height) - 70) * 0.6
                            : static_cast<double>(static_cast<long long>(height) - 80) * 0.7;
    g.muscle = GradeBodyRatio(value07 / (W * 0.4));
    if (S > 0.0)
        g.weight = GradeBodyRatio(W / S);
    g.protein = GradeBodyRatio(value03 / (W * 0.18));
    g.fat = GradeBodyRatio(value05 / (W * (female ? 0.2 : 0.17)));
    g.mineral = GradeBodyRatio(value04 / (W * 0.045));
    return g;
}

std::string BuildBodyCompositionTable(const ReportHeader& header, base::Lcg& random)
{
    CAdoDatabase a(false);
    if (!a.Open("Data.dll") || !OpenOwnRow(a, header.MeasID))
        return {};

    // Missing row: add it, reopen, and check again, since AddRow can return true without having
    // stored anything.
    if (a.m_pRecordset->IsEOF()) {
        if (!AddRow(a, header, random))
            return {};
        if (!OpenOwnRow(a, header.MeasID))
            return {};
        if (a.m_pRecordset->IsEOF())
            return {}; // the row could not be stored
    }

    BodyCompositionRow row;
    try {
        // Reads the columns by name, which can throw db::Error. The page is built only after the
        // connection is closed.
        row = ReadRow(*a.m_pRecordset);
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
        return {};
    }
    a.Close();
    return BuildBodyCompositionPage(row, header);
}
