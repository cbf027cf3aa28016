#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct ProgramRun {
    int exitCode = -1; // -1: it did not start, or did not exit by itself
    double seconds = 0;
    long peakKilobytes = 0; // the most memory it held at once
};

// Runs a program with its output thrown away and waits for it to end.
ProgramRun RunProgram(const std::vector<std::string>& args);

// The text right-aligned in a column of `width` characters.
std::string Pad(const std::string& text, std::size_t width);

} // namespace bench
