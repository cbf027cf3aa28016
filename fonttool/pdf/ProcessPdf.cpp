/*
 * Runs load, font replacement and save in that order, turning each outcome into the result codes
 * the header declares.
 */
#include "fonttool/pdf/ProcessPdf.h"

#include "fonttool/pdf/Diagnostics.h"
#include "fonttool/pdf/FontReplace.h"
#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/Pdf.h"

namespace corvelle {

int ProcessPdf(std::string& buffer)
{
    PDF pdf;
    {
        Input in(buffer);
        // A damaged cross-reference gives 5; any other load failure gives 2.
        if (!pdf.Load(in))
            return pdf.damaged ? 5 : 2;
    }
    // The document now holds everything it needs.
    std::string().swap(buffer);

    try {
        // ReplaceFonts results map as 0 to 3, 2 to 1 and 3 to 5; any other value goes on to the
        // save.
        const int replaced = ReplaceFonts(pdf);
        if (replaced == 0)
            return 3;
        if (replaced == 2)
            return 1;
        if (replaced == 3)
            return 5;
    } catch (const std::exception& e) {
        WriteDiagnostic(std::string("ReplaceFonts() exception with ") + e.what());
        return 3;
    }

    std::string output;
    try {
        if (!pdf.Save(output))
            return 4;
    } catch (const std::exception& e) {
        WriteDiagnostic(std::string("PDF::Save() exception with ") + e.what());
        return 4;
    }
    // The buffer is refilled only after a successful save.
    buffer = std::move(output);
    return 0;
}

} // namespace corvelle
