#pragma once
#include "app/shell/CAdoDatabase.h"
#include "tests/reports/TempFolder.h"

#include <string>
#include <vector>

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
