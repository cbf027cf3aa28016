/*
 * Looks up one system's names and range records; any index outside 0..39 yields two nulls.
 */
#include "app/catalogue/Catalogue.h"

void GetSystemItems(int t, const char* const*& names, const ItemRange*& ranges)
{
    if (t < 0 || t >= SystemCount) {
        names = nullptr;
        ranges = nullptr;
        return;
    }
    names = ItemNames[t];
    ranges = ItemRanges[t];
}
