#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct ProgramRun {
    int exitCode = -1; // -1: it did not start, or did not exit by itself
    double seconds = 0;
    long peakKilobytes = 0; // the most memory it held at once
    bool timedOut = false;  // stopped after the time allowed
};

// Runs a program with its output thrown away and waits for it to end, or
// stops it after `limitSeconds` (0: no limit).
ProgramRun RunProgram(const std::vector<std::string>& args, double limitSeconds = 0);

// The text right-aligned in a column of `width` characters.
std::string Pad(const std::string& text, std::size_t width);

// A file the font tool is timed on.
struct NamedFile {
    std::string name;
    std::string bytes;
};

// Writes the files `make` gives (in a process of its own: the most memory a
// program started from here is said to hold counts what this process held
// when it started it), runs `tool` on a copy of each, best of `runs`, each
// run stopped after `limitSeconds`, and prints the file's size, the exit
// code, the time and the most memory. False when the files could not be
// written or a run did not end by itself.
bool TimeFiles(const std::string& tool, const std::function<std::vector<NamedFile>()>& make, int runs,
               double limitSeconds);

} // namespace bench
