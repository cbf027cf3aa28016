#pragma once

// The built-in catalogue of test systems: for each of the 40 systems its items'
// names and range records. Everything here is constant, built before main runs
// and safe to read from any thread without a lock.

constexpr int SystemCount = 40;

// How values of one item are graded and printed. `mode` and `decimals` are whole
// numbers held as doubles.
//   mode 0 (higher is worse):  low < high < limit1 < limit2
//   mode 1 (lower is worse):   limit2 < limit1 < low < high
//   mode 2 (both sides):       limit1 < low < high < limit2
//   mode 3 (standard band):    limit1 < low < high < limit2; only low/high grade
//   decimals: 0, 2 or 3
struct ItemRange {
    double low;
    double high;
    double limit1;
    double limit2;
    double mode;
    double decimals;
};

// Number of items of each system, indexed by system t (0..39); 270 in all.
extern const int ItemCounts[SystemCount];

// ItemNames[t] points to the ItemCounts[t] names of system t (UTF-8), in item order.
extern const char* const* const ItemNames[SystemCount];

// ItemRanges[t] points to the ItemCounts[t] range records of system t, parallel to
// ItemNames[t]; null for system 8, which has no ranges.
extern const ItemRange* const ItemRanges[SystemCount];

// Fixed texts shown in place of the ranges of system 8, one per item.
extern const char* const ItemRangeTexts8[4];

// names and ranges of system t (ItemCounts[t] entries each). System 8 gives its
// names and a null ranges pointer; any t outside 0..39 gives two null pointers.
// Both out-parameters are written on every call.
void GetSystemItems(int t, const char* const*& names, const ItemRange*& ranges);
