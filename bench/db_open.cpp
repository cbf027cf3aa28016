// Prints what opening "Data.dll" costs: the first open of the process (which
// derives the key from the password) and the opens after it, as every window
// and worker makes them. Works on a copy of the data-folder template.
//   bench_db_open [template folder]   (default: $QUILLANE_DATA_TEMPLATE)
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Takes the samples by value and sorts that copy. The median is element size/2 (the upper middle
// for even counts) and p95 is element size*95/100, e.g. 475 of 500. The samples must not be empty.
void Report(const char* what, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double s : samples)
        sum += s;
    std::cout << what << ": mean " << sum / static_cast<double>(samples.size()) << " us, median "
              << samples[samples.size() / 2] << " us, p95 " << samples[samples.size() * 95 / 100] << " us, max "
              << samples.back() << " us (" << samples.size() << " runs)\n";
}

} // namespace

int main(int argc, char** argv)
{
    // The argument wins over the environment variable; with neither, usage is printed and the exit
    // code is 2.
    const char* from = argc > 1 ? argv[1] : std::getenv("QUILLANE_DATA_TEMPLATE");
    if (!from) {
        std::cerr << "usage: bench_db_open <data template folder>\n";
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "quillane-bench-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in pattern's own buffer, so afterwards pattern names the folder
    // it made.
    if (!::mkdtemp(pattern.data())) {
        std::cerr << "cannot make a temporary folder\n";
        return 1;
    }
    const std::filesystem::path folder = pattern;
    const std::string file = (folder / "Data.dll").string();
    // Only the copy is opened, so the template's database is never changed.
    std::filesystem::copy_file(std::filesystem::path(from) / "Data.dll", file);

    int status = 0;
    {
        const auto start = Clock::now();
        // `first` lives until the end of the block, so every later open in the loop happens while
        // this connection is still open.
        CAdoDatabase first;
        const bool opened = first.Open(file);
        const double firstOpen = Microseconds(Clock::now() - start);
        if (!opened) {
            std::cerr << "cannot open " << file << '\n';
            status = 1;
        } else {
            std::cout << "first open (derives the key): " << firstOpen << " us\n";
            constexpr int kRuns = 500;
            std::vector<double> opens, openAndRead;
            for (int i = 0; i < kRuns; ++i) {
                const auto t0 = Clock::now();
                CAdoDatabase db;
                db.Open(file);
                // t1-t0 is the open alone; t2-t0 also covers the query and the close.
                const auto t1 = Clock::now();
                db.OpenRecordset("select * from SetValue");
                db.Close();
                const auto t2 = Clock::now();
                opens.push_back(Microseconds(t1 - t0));
                openAndRead.push_back(Microseconds(t2 - t0));
            }
            Report("later opens", opens);
            Report("later open + \"select * from SetValue\" + close", openAndRead);
        }
    }
    // Runs after the block, so every CAdoDatabase is destroyed before the recorded messages are
    // printed.
    for (const auto& m : base::TakeRecordedMessages())
        std::cerr << "message: " << m.text << '\n';
    // The error_code overload keeps a failed removal from throwing, so status is still returned.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}
