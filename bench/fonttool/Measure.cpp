/*
 * Starts and times external programs for the font tool benchmarks. RunProgram spawns a program
 * with standard output and standard error sent to /dev/null. It waits with wait4, polling when a
 * time limit is set, and reports the wall time, the exit code and the peak memory from rusage.
 * TimeFiles has a forked child write the generated files and a name list into a temporary folder.
 * It then runs the tool on a fresh copy of each file, keeps the fastest run and prints one
 * Pad-aligned row per file.
 */
#include "bench/fonttool/Measure.h"

#include "platform/base/NumberFormat.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp, so each program gets this process's environment.
extern char** environ;

namespace bench {

ProgramRun RunProgram(const std::vector<std::string>& args, double limitSeconds)
{
    // The pointers point into `args`, which outlives the spawn; posix_spawnp needs the array to
    // end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProgramRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0]; when it fails, run keeps exitCode -1 and seconds 0.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    for (;;) {
        // With a limit, WNOHANG returns 0 while the program runs and the loop polls every 5 ms;
        // without one, wait4 blocks. Either way, usage receives the child's resource figures.
        const pid_t ended = ::wait4(pid, &status, limitSeconds > 0 ? WNOHANG : 0, &usage);
        if (ended == pid)
            break;
        // A result of -1 is a wait error; the run is returned with exitCode -1.
        if (ended != 0)
            return run;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limitSeconds) {
            ::kill(pid, SIGKILL);
            run.timedOut = true;
            // With the limit at 0, the next wait4 blocks until the killed child is reaped, and the
            // kill is never sent twice.
            limitSeconds = 0; // now wait for it to go
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // ru_maxrss is counted in kilobytes on Linux.
    run.peakKilobytes = usage.ru_maxrss;
    // A run that was killed or ended by a signal keeps exitCode -1.
    if (WIFEXITED(status) && !run.timedOut)
        run.exitCode = WEXITSTATUS(status);
    return run;
}

std::string Pad(const std::string& text, std::size_t width)
{
    // Pad("ab", 5) gives "   ab"; a text as long as the width or longer is returned whole, not
    // cut.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

bool TimeFiles(const std::string& tool, const std::function<std::vector<NamedFile>()>& make, int runs,
               double limitSeconds)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("corvelle-bench-files-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto list = folder / "names";
    // The generated files exist only in the child's memory, and the child leaves with _Exit, so
    // this process never holds them.
    const pid_t writer = ::fork();
    if (writer == 0) {
        std::ofstream names(list);
        int i = 0;
        for (const NamedFile& file : make()) {
            // File i is named by its index, and line i of the name list holds its display name.
            std::ofstream(folder / std::to_string(i++), std::ios::binary)
                .write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
            names << file.name << "\n";
        }
        names.close(); // _Exit flushes nothing
        // _Exit runs no atexit handlers and flushes no streams, hence the explicit close; a failed
        // name stream gives exit status 1.
        std::_Exit(names ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait or a child that did not exit with 0 all remove the folder and
    // return false.
    if (writer < 0 || ::waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "the files could not be written\n";
        fs::remove_all(folder);
        return false;
    }

    std::cout << bench::Pad("file", 34) << bench::Pad("bytes", 9) << bench::Pad("exit", 6) << bench::Pad("ms", 10)
              << bench::Pad("peak MB", 9) << "\n";
    bool ok = true;
    std::ifstream names(list);
    std::string name;
    for (int i = 0; std::getline(names, name); ++i) {
        const fs::path source = folder / std::to_string(i);
        const fs::path work = folder / "work.pdf";
        ProgramRun best;
        for (int run = 0; run < runs; ++run) {
            // A fresh copy before each run gives every run the same input bytes.
            fs::copy_file(source, work, fs::copy_options::overwrite_existing);
            const ProgramRun r = RunProgram({tool, work.string()}, limitSeconds);
            // The first run always becomes `best`, and a later one replaces it only when faster; a
            // timed-out run ends the runs for that file.
            if (run == 0 || r.seconds < best.seconds)
                best = r;
            if (r.timedOut)
                break;
        }
        // One file whose best run has exitCode -1 (timed out, signalled or not started) makes the
        // result false.
        ok = ok && best.exitCode >= 0;
        // A timed-out run shows the limit instead, e.g. a 60 s limit prints "> 60000".
        const std::string ms = best.timedOut ? "> " + base::FormatFixed(limitSeconds * 1000, 0)
                                             : base::FormatFixed(best.seconds * 1000, 1);
        std::cout << bench::Pad(name, 34) << bench::Pad(std::to_string(fs::file_size(source)), 9)
                  << bench::Pad(best.timedOut ? "-" : std::to_string(best.exitCode), 6) << bench::Pad(ms, 10)
                  << bench::Pad(base::FormatFixed(static_cast<double>(best.peakKilobytes) / 1024, 1), 9) << std::endl;
    }
    fs::remove_all(folder);
    return ok;
}

} // namespace bench
