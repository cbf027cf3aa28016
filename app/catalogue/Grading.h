#pragma once
#include "app/catalogue/Catalogue.h"

#include <array>
#include <string>

// A graded value of one item, 1..10:
//   1..7  severity |4 - code| on the low (1..3) or high (5..7) side, 4 normal;
//   8..10 standard-band items: inside, below, above the band.
using LevelCode = int;

// Level words by index: 0..3 by severity, 4..6 for codes 8..10, 7..9 the same
// codes for the two positive/negative items, 10..12 for the PH item. Entry 3
// carries three trailing "&nbsp;" that belong to the word.
extern const char* const LevelWords[13];

// HTML colours by severity 0..3.
extern const char* const LevelColors[4];

// The level code of `value` for the item whose record is `range`. A null record
// (system 8 has none) or a mode other than 0..3 gives 0, which is no level.
LevelCode ClassifyValue(double value, const ItemRange* range);

// Letter grade "A" (worst) to "D" (normal) and its level word.
void GradeLetter(const ItemRange* range, std::string& letter, std::string& word, double value);

// The band labels of an item, printed with its decimals. The long form fills all
// four labels; the short form fills labels[0..2] and leaves labels[3] alone.
// A null record leaves all four alone.
void FormatRangeLabels(const ItemRange* range, std::array<std::string, 4>& labels, bool shortForm);

// The HTML badge of a level code: the image YC01.png..YC10.png, or the coloured
// level word (codes 8..10 of system 3 item 4, system 11 item 2 and system 12
// item 4 have words of their own). The word form of a code outside 1..10 is "".
std::string FormatLevelMark(bool image, LevelCode code, int t, int i);
