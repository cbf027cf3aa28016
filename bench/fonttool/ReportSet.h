#pragma once
#include <string>
#include <vector>

namespace bench {

struct ReportInput {
    std::string name; // file name, e.g. "report-100-classic.pdf"
    int pages;
    bool objectStreams;
};

// The benchmark's inputs: 10, 100 and 1,000 report pages, each with a
// classic cross-reference table and with object streams.
std::vector<ReportInput> ReportSet();

// The bytes of one input (fixed seed, so every run measures the same files).
std::string ReportBytes(const ReportInput& input);

} // namespace bench
