#pragma once
#include "app/reports/ReportHeader.h"

#include <optional>
#include <string>
#include <string_view>

// The comparison table of one measurement: test system by test system (those
// the examinee's kind shows, without the summaries and the body-composition
// report), the items whose stored result has grade "B", each with its range,
// its value and a mark that tells whether the value lies below the range.

// Writes "Temp/Contrast0<side>.htm" for measurement `measId`. 1 when the page
// was written, 0 when the header, the measurement or the settings could not
// be read (the database class has shown its own failure). `header` receives
// the measurement's header once it is loaded; `date` the measurement date as
// "%Y-%m-%d %H:%M" as soon as it is read, even when a later step fails.
int WriteComparisonFile(int measId, int side, ReportHeader& header, std::optional<std::string>& date);

// The level code of a value against its range text "<low> - <high>": 2 when
// the value lies below the lower bound, else 6. A range without " - " has the
// lower bound 0.
int ComparisonLevel(std::string_view range, std::string_view value);

// The leading decimal number of a text ("12.5 kg" gives 12.5); 0 without one.
double LeadingNumber(std::string_view text);
