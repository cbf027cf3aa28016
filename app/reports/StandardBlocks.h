#pragma once
#include <string>

// The two blocks below a test system's value table. Both read only the
// catalogue and give an empty text for t outside 0..39 (the summary and
// body-composition reports).

// The health-standard block: the reference ranges of every item, or the
// advice texts of the systems that have them (3, 4, 6, 7, 8, 11).
std::string FormatStandardBlock(int t);

// The explanation block: every item's name, alias and description.
std::string FormatExplanationBlock(int t);
