#pragma once
// Data folders for the benchmarks: a fresh copy of the data-folder template
// made the current folder, and examinees added as the program's editors add them.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Copies the template ($QUILLANE_DATA_TEMPLATE, else the build's data folder)
// to `keep` (which must not exist) or, when `keep` is empty, to a temporary
// folder, and makes the copy the current folder. Empty on failure, told on
// standard error.
std::filesystem::path MakeBenchDataFolder(const std::string& keep);

// Leaves `folder` (made by MakeBenchDataFolder) and removes it, or, when
// `keep`, tells where it is.
void LeaveBenchDataFolder(const std::filesystem::path& folder, bool keep);

// Adds examinee number `k` (its sex, age and kind vary with k) with
// `measurements` measurements 7 days apart; returns their MeasIDs.
std::vector<int> AddBenchExaminee(int k, int measurements);

class CAdoDatabase;

// The number the last added row got on `db`, or 0.
int Identity(CAdoDatabase& db);

inline double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}
