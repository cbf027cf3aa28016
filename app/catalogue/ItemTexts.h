#pragma once
#include "app/catalogue/Catalogue.h"

// Constant Japanese texts about the test items, UTF-8, built into the program
// and read-only for the whole run (safe to read from any thread).
// Every array is indexed by the system index t (0 to 39); the arrays of one
// system are parallel to its item names, so their lengths follow from
// ItemCounts[t].

// Descriptions: ItemCounts[t] plain paragraphs for every system, no mark-up.
extern const char* const* const ItemDescriptions[SystemCount];

// Short aliases, printed as "(%s)" after the item name; an empty text means
// the item has none. Only systems 0, 14 and 22 have an array, the rest null.
extern const char* const* const ItemAliases[SystemCount];

// Advice texts read by slot; null for every system but these six:
//   3, 4, 6, 11: three slots per item (3i heading with the standard band,
//                3i + 1 above the band, 3i + 2 below it; system 4 item 0:
//                two general texts in place of above and below)
//   7:           four slots per item (4i heading, then mild, moderate, severe)
//   8:           one slot per item
// The texts hold "<br/>" and "&nbsp;" mark-up and go into pages unescaped.
extern const char* const* const ItemAdvice[SystemCount];

// Writes the descriptions of system t (0 to 39) to `descriptions`, or null
// for any other t.
void GetSystemDescriptions(int t, const char* const*& descriptions);

// Writes the aliases of systems 0, 14 and 22 to `aliases`, or null for any
// other t.
void GetSystemAliases(int t, const char* const*& aliases);
