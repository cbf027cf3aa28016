#pragma once
#include <string>

namespace corvelle {

// Loads the PDF in `buffer`, replaces its fonts and saves it back into
// `buffer`. 0: done; 1: no font to replace; 2: the load failed; 3: the font
// replacement failed; 4: the save failed; 5: the file cannot be read
// completely (its cross-reference data leads to the wrong objects, or its
// pages, or the fonts and resources they name, cannot all be read). On any
// result but 0 the buffer holds nothing to be written.
int ProcessPdf(std::string& buffer);

} // namespace corvelle
