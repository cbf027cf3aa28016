#pragma once
#include "fonttool/pdf/CodeMap.h"
#include "fonttool/pdf/ContentReencode.h"
#include "fonttool/pdf/Pdf.h"

#include <memory>

namespace corvelle {

// Adds the Type0 font "MS-Gothic" with its CID font and font descriptor as
// three new objects numbered above `maxNumber`; gives the Type0 font.
std::shared_ptr<PDF::Item> AppendCidFont(PDF& pdf);

// The code map of a font that qualifies for replacement: a Type1 font
// "/MS-Gothic" with a Flate-compressed ToUnicode map. Throws
// PDF::LogicError for any other font.
CodeMap ExamineFont(PDF::Item& font);

// Replaces the qualifying fonts of every page by one Type0 font and
// re-encodes the text shown in them. 1: done; 2: no font qualified (the
// document is not to be saved); 3: the pages, or the fonts and resources
// they name, cannot all be read (the document is not to be saved either);
// 0: failure.
int ReplaceFonts(PDF& pdf);

} // namespace corvelle
