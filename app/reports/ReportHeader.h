#pragma once
#include <optional>
#include <string>

// Examinee and measurement header of one stored measurement: who was measured
// and when, which ReportList column selects the examinee's reports, and the
// height class code the value generator's thresholds depend on.
struct ReportHeader {
    int ExamerID = 0;
    std::string Name;
    bool Female = false;
    int Age = 0;
    int MeasID = 0;
    std::string ShowColumn; // "IfShow_C", "IfShow_M" or "IfShow_F"
    std::string Height;     // as stored
    std::string Weight;     // as stored
    std::string BzHW;       // "ZP", "QP", "BZ", "QS" or "ZS"
    std::string BodyType;   // "word(170cm,65.5kg)"
    std::string MeasDate;   // "%Y/%m/%d %H:%M"

    // Fills the record from the database ("Data.dll" in the current folder).
    // 1 when filled, 0 otherwise; MeasID is set to `measId` in either case.
    int Load(int measId);

    // The header block that opens every report page. With plainTitle false the
    // title is shown as "(title) <analysis report>". Operator-typed texts are escaped.
    std::string FormatHtml(const std::string& title, bool plainTitle) const;
};

// Whole years from `birthday` to `date` (OLE dates, local time). An invalid
// date (no value) counts -1 for each of its year, month and day.
int AgeInYears(std::optional<double> birthday, std::optional<double> date);
