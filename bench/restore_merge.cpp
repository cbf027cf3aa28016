// Times the restore of a backup into a register of the same size: a register
// of 2,000 measurements (82,000 report-value rows) is built on a copy of the
// data-folder template, backed up as it stands, and then merged into itself,
// on a fresh copy restored over itself (replace mode), and restored over a
// copy with one 1 KiB page overwritten (replace mode over a damaged register:
// the backup's register is built beside it and renamed into its place). The
// extraction from the zip archive is not timed; only the carrying of the rows is.
//
//   bench_restore_merge [--measurements N]   (a multiple of 4; default 2000)
//
// The template is $QUILLANE_DATA_TEMPLATE, else the build's data folder.

#include "app/shell/RestoreMerge.h"
#include "platform/base/Messages.h"
#include "tests/shell/RegisterFill.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kGroups = 20;
constexpr int kMeasurementsPerExaminee = 4;

// One page, halfway into the file, overwritten.
void DamagePage(const char* file)
{
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2 / 1024 * 1024));
    f << std::string(1024, 'Z');
}

// One restore of "backup.dll" into "Data.dll" of the current folder, from a
// fresh copy of the register, in milliseconds; negative when it did not end
// as expected.
double TimedRestore(bool overwrite, bool damaged = false)
{
    fs::copy_file("register.dll", "Data.dll", fs::copy_options::overwrite_existing);
    fs::copy_file("register.dll", "backup.tmp", fs::copy_options::overwrite_existing);
    if (damaged)
        DamagePage("Data.dll");
    const auto start = Clock::now();
    const RestoreOutcome outcome = RestoreMerge("backup.tmp", overwrite, true);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const auto expected = damaged ? RestoreOutcome::Result::RestoredOverDamaged : RestoreOutcome::Result::Restored;
    if (!outcome.keptAside.empty())
        fs::remove(outcome.keptAside);
    return outcome.result == expected ? ms : -1.0;
}

} // namespace

int main(int argc, char** argv)
{
    int measurements = 2000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--measurements" && i + 1 < argc) {
            measurements = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: bench_restore_merge [--measurements N]\n";
            return 2;
        }
    }
    const int perGroup = measurements / (kGroups * kMeasurementsPerExaminee);
    if (perGroup < 1) {
        std::cerr << "at least " << kGroups * kMeasurementsPerExaminee << " measurements\n";
        return 2;
    }
    const char* env = std::getenv("QUILLANE_DATA_TEMPLATE");
    const fs::path templ = env != nullptr ? fs::path(env) : fs::path(QUILLANE_DATA_TEMPLATE_DEFAULT);
    if (!fs::exists(templ / "Data.dll")) {
        std::cerr << "no Data.dll in the template " << templ << "\n";
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "quillane-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::cerr << "cannot make a temporary folder\n";
        return 1;
    }
    const fs::path folder = pattern;
    fs::copy_file(templ / "Data.dll", folder / "register.dll");
    fs::current_path(folder);

    int status = 0;
    try {
        registerfill::Fill("register.dll", {kGroups, perGroup, kMeasurementsPerExaminee});
        const int made = kGroups * perGroup * kMeasurementsPerExaminee;
        std::cout << "register: " << made << " measurements, " << made * 41 << " value rows, "
                  << fs::file_size("register.dll") / 1024 << " KiB\n";
        const double merge = TimedRestore(false);
        const double replace = TimedRestore(true);
        const double overDamaged = TimedRestore(true, true);
        if (merge < 0 || replace < 0 || overDamaged < 0) {
            std::cerr << "a restore failed\n";
            status = 1;
        }
        std::cout << "restore merge: " << static_cast<long>(merge) << " ms\n";
        std::cout << "restore replace: " << static_cast<long>(replace) << " ms\n";
        std::cout << "restore replace over a damaged register: " << static_cast<long>(overDamaged) << " ms\n";
    } catch (const std::exception& e) {
        std::cerr << "cannot build the register: " << e.what() << "\n";
        status = 1;
    }
    base::TakeRecordedMessages();
    std::error_code ec;
    fs::current_path(templ, ec);
    fs::remove_all(folder, ec);
    return status;
}
