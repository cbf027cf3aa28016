#pragma once
#include "app/shell/CAdoDatabase.h"
#include "tests/reports/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

// Dates are local time: a test program that links DataFolder.cpp runs with
// its zone fixed to UTC, so that the fixed clock and the dates agree.

// A fresh copy of the data-folder template (Data.dll, Temp, Reports) made the
// current folder, with helpers that add rows the way the program's editors do.
class DataFolder : public TempFolder {
public:
    DataFolder();
    bool Ready() const { return ready_; }

    struct Examinee {
        std::string name = "山田 太郎";
        bool male = true;
        double birthday = 34700.0; // 1995-01-01
        std::string bzhw = "BZ";
        std::string height = "170";
        std::string weight = "65.5";
        std::string result = "標準";
    };
    int AddExaminee(const Examinee& e);
    int AddMeasurement(int examerId, double measDate, const std::string& height = "170",
                       const std::string& weight = "65.5");

    // Runs one statement; fails the test when it fails.
    void Execute(const std::string& sql, const std::vector<db::Variant>& params = {});

    // Every column of every row of a query, as text (doubles with 17 digits).
    std::vector<std::vector<std::string>> Rows(const std::string& sql, const std::vector<db::Variant>& params = {});

private:
    int Identity(CAdoDatabase& db);
    int group_ = 0;
    bool ready_ = false;
};

// An OLE date of a calendar day at noon (the tests run with TZ=UTC).
double NoonOf(int year, int month, int day);

// A test over a data folder of its own at a fixed clock (kNow); a message box
// that the test does not take itself fails it.
class DataFolderTest : public ::testing::Test {
protected:
    static constexpr std::time_t kNow = 1749988800; // 2025-06-15 12:00:00

    void SetUp() override;
    void TearDown() override;

    DataFolder data;
};
