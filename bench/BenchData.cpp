/*
 * Makes throwaway data folders for the benchmarks and fills them with rows. MakeBenchDataFolder
 * copies the template and makes the copy the current folder, so the relative "Data.dll" that
 * AddBenchExaminee opens is the copy. LeaveBenchDataFolder steps out of the folder before removing
 * it. AddBenchExaminee inserts a group, an examinee in that group and then the measurements,
 * reading each new id with Identity on the same connection right after its insert.
 */
#include "bench/BenchData.h"

#include "app/shell/CAdoDatabase.h"

#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace fs = std::filesystem;

// Reads @@IDENTITY, which is per connection, so it must run on the db that made the insert and
// before any other insert on it; 0 when the query cannot be opened.
int Identity(CAdoDatabase& db)
{
    if (!db.OpenRecordset("select @@IDENTITY"))
        return 0;
    int id = static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
    db.m_pRecordset->Close();
    return id;
}

fs::path MakeBenchDataFolder(const std::string& keep)
{
    const char* env = std::getenv("QUILLANE_DATA_TEMPLATE");
    fs::path templ = env != nullptr ? fs::path(env) : fs::path(QUILLANE_DATA_TEMPLATE_DEFAULT);
    // Checks the template before copying, so a wrong path fails here instead of leaving a folder
    // with no database.
    if (!fs::exists(templ / "Data.dll")) {
        std::cerr << "no Data.dll in the template " << templ << "\n";
        return {};
    }
    fs::path folder;
    if (!keep.empty()) {
        folder = fs::absolute(keep);
        // An existing folder is refused, so the copy never lands on earlier files.
        if (fs::exists(folder)) {
            std::cerr << folder << " exists already\n";
            return {};
        }
    } else {
        // The process id keeps benchmarks that run at the same time in separate folders.
        folder = fs::temp_directory_path() / ("bench-data-" + std::to_string(::getpid()));
    }
    fs::copy(templ, folder, fs::copy_options::recursive);
    // Later code opens "Data.dll" by a relative name, so the copy must be the current folder.
    fs::current_path(folder);
    return folder;
}

void LeaveBenchDataFolder(const fs::path& folder, bool keep)
{
    // Moves out first, so the folder being removed is not the current one.
    fs::current_path(fs::temp_directory_path());
    if (keep)
        std::cout << "data folder kept in " << folder << "\n";
    else
        fs::remove_all(folder);
}

std::vector<int> AddBenchExaminee(int k, int measurements)
{
    // The code cycles with k, e.g. k=7 gives k%5=2 and "BZ".
    static const char* const codes[] = {"ZP", "QP", "BZ", "QS", "ZS"};
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return {};
    // "where 1=0" opens an empty recordset that still has the table's columns, used only for
    // AddNew.
    if (!db.OpenRecordset("select * from GroupList where 1=0"))
        return {};
    db::Recordset& g = *db.m_pRecordset;
    g.AddNew();
    g.PutCollect("Name", db::Variant::Text("bench"));
    g.PutCollect("Description", db::Variant::Text(""));
    g.Update();
    g.Close();
    // Read before the next insert, which would change @@IDENTITY.
    int group = Identity(db);

    db.OpenRecordset("select * from Examer where 1=0");
    db::Recordset& e = *db.m_pRecordset;
    e.AddNew();
    e.PutCollect("GroupID", db::Variant::Integer(group));
    e.PutCollect("Name", db::Variant::Text("受診者" + std::to_string(k)));
    e.PutCollect("Sex", db::Variant::Integer(k % 2));
    // k%20 runs 0..19, so the value grows in steps of 900; k=3 gives 27700.
    e.PutCollect("Birthday", db::Variant::Date(25000.0 + 900.0 * (k % 20))); // ages 50 down to 3
    e.PutCollect("Height", db::Variant::Text("170"));
    e.PutCollect("Weight", db::Variant::Text("65.5"));
    e.PutCollect("Result", db::Variant::Text("標準"));
    e.PutCollect("BzHW", db::Variant::Text(codes[k % 5]));
    e.Update();
    e.Close();
    int examer = Identity(db);

    std::vector<int> ids;
    // Measurement m is dated 7*m after the first, e.g. m=2 gives 45814.5; ids come back in insert
    // order, and measurements=0 gives an empty vector.
    for (int m = 0; m < measurements; ++m) {
        db.OpenRecordset("select * from MeasData where 1=0");
        db::Recordset& md = *db.m_pRecordset;
        md.AddNew();
        md.PutCollect("ExamerID", db::Variant::Integer(examer));
        md.PutCollect("MeasDate", db::Variant::Date(45800.5 + 7.0 * m));
        md.PutCollect("MeasValue", db::Variant::Text(std::string(128 * 2, '1')));
        md.PutCollect("Height", db::Variant::Text("170"));
        md.PutCollect("Weight", db::Variant::Text("65.5"));
        md.Update();
        md.Close();
        ids.push_back(Identity(db));
    }
    return ids;
}
