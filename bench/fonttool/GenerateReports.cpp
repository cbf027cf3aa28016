// Writes the benchmark's report-like PDF files into a folder, to look at or
// to time with other tools.
#include "bench/fonttool/ReportSet.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: corvelle_bench_reports FOLDER\n";
        return 2;
    }
    for (const bench::ReportInput& input : bench::ReportSet()) {
        std::string path = argv[1];
        path += '/';
        path += input.name;
        const std::string bytes = bench::ReportBytes(input);
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
        std::cout << path << "  " << bytes.size() << " bytes\n";
    }
    return 0;
}
