/*
 * Names the six benchmark inputs and builds each one's bytes with fixtures::ReportPdf. The page
 * counts come in the order 10, 100, 1,000, each first classic and then with object streams.
 */
#include "bench/fonttool/ReportSet.h"

#include "tests/fonttool/PdfFixtures.h"

namespace bench {

std::vector<ReportInput> ReportSet()
{
    std::vector<ReportInput> set;
    // 100 pages with object streams gives "report-100-objstm.pdf"; the per-page growth figures of
    // the benchmark depend on this order of page counts.
    for (const int pages : {10, 100, 1000}) {
        for (const bool objectStreams : {false, true})
            set.push_back({"report-" + std::to_string(pages) + (objectStreams ? "-objstm" : "-classic") + ".pdf",
                           pages, objectStreams});
    }
    return set;
}

std::string ReportBytes(const ReportInput& input)
{
    fixtures::ReportOptions options;
    options.pages = input.pages;
    options.objectStreams = input.objectStreams;
    // Every option is fixed, so repeated calls for one input build identical files.
    options.seed = 20240521;
    options.linesPerPage = 26;
    return fixtures::ReportPdf(options);
}

} // namespace bench
