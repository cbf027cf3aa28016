#pragma once
#include "app/reports/ReportHeader.h"
#include "platform/base/Lcg.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The body-composition report: its stored values (one ReportValue99 row per
// measurement) and its page body.

// Makes sure the measurement `header.MeasID` has its ReportValue99 row (copied
// from the examinee's latest earlier row, else computed from height, weight,
// sex and age, seeding `random` from the clock) and returns the page body built
// from that row. Empty when the database cannot be reached, the inputs cannot
// give values, or the row cannot be read. Uses "Data.dll" in the current folder.
std::string BuildBodyCompositionTable(const ReportHeader& header, base::Lcg& random);

// The leading decimal integer of a typed height or weight ("65.9" gives 65,
// "abc" gives 0), saturated at the int range.
int BodyLeadingInteger(std::string_view text);

// Inputs of the computed row.
struct BodyCompositionInputs {
    int weight = 0; // W, whole kilograms
    int height = 0; // H, whole centimetres
    bool female = false;
    int age = 0;
};

// Columns Value01 .. Value28 of a row (index 0 is Value01); an empty entry is Null.
using BodyCompositionRow = std::array<std::optional<double>, 28>;

// The computed row, drawing from `random`, which the caller has seeded. Nothing
// (and `random` untouched) when the inputs would divide by zero or give values
// out of range: no weight, or a standard weight of 0 or less.
std::optional<BodyCompositionRow> ComputeBodyComposition(const BodyCompositionInputs& in, base::Lcg& random);

// Width in pixels of the waist-to-hip bar: ten pixels per hundredth above 0.65
// (0.85 gives 200). Taken from whole hundredths so that stored values such as
// 0.85 do not lose a step to binary rounding. 0 when the value is not usable.
int WaistHipBarWidth(double ratio);

// Width in pixels of the body-fat-rate bar: ten pixels per percent (18.5 gives 185).
int FatRateBarWidth(double percent);

// The grades of the overall assessment: low (below 0.9), standard (0.9 to 1.1)
// or high (above 1.1); none when the ratio cannot be formed.
enum class BodyGrade { Low, Standard, High, None };

struct BodyCompositionGrades {
    BodyGrade muscle = BodyGrade::None;  // Value07 / (W * 0.4)
    BodyGrade weight = BodyGrade::None;  // W / standard weight
    BodyGrade protein = BodyGrade::None; // Value03 / (W * 0.18)
    BodyGrade fat = BodyGrade::None;     // Value05 / (W * rf)
    BodyGrade mineral = BodyGrade::None; // Value04 / (W * 0.045)
};

BodyGrade GradeBodyRatio(double ratio);
BodyCompositionGrades GradeBodyComposition(int weight, int height, bool female, double value03, double value04,
                                           double value05, double value07);

// One fragment of the page: the wording is in place, the value places are open.
struct BodyFragment {
    std::vector<std::string> pieces; // always one more than places
    std::string places;              // kind of each open place: 's', 'd' or 'c'

    // The fragment with its open places written as "%s", "%d", "%c".
    std::string Text() const;
    // The fragment with the open places filled in order; values are inserted as they are.
    std::string Fill(const std::vector<std::string>& values) const;
};

// The fragment of `mode` (0 to 25); any other mode gives an empty fragment.
BodyFragment FormatBodyComposition(int mode);

// Builds the page body from a row and the header's height and weight texts;
// empty when a value the page shows is Null.
std::string BuildBodyCompositionPage(const BodyCompositionRow& row, const ReportHeader& header);
