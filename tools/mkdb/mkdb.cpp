// Build-time tool: makes the shipped database file from its schema and seed
// SQL, keyed with the default database password.
//   mkdb <output file> <schema.sql> <seed.sql>
// The file is written under a temporary name and renamed when complete.
#define SQLITE_HAS_CODEC 1
#include "platform/db/Password.h"

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Fails only when the file cannot be opened; the whole contents are then read into `out`.
bool ReadFile(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool Run(sqlite3* db, const std::string& sql, const char* what)
{
    char* error = nullptr;
    // sqlite3_exec runs every statement in the text in turn, so a whole schema file goes in one
    // call; `what` names the step in the message.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "mkdb: " << what << ": " << (error ? error : sqlite3_errmsg(db)) << '\n';
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool Build(const std::string& path, const std::string& schema, const std::string& seed)
{
    sqlite3* db = nullptr;
    // On failure sqlite3_open_v2 may still set a handle, which must be closed; a null handle means
    // allocation failed.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::cerr << "mkdb: cannot create " << path << ": " << (db ? sqlite3_errmsg(db) : "out of memory") << '\n';
        sqlite3_close(db);
        return false;
    }
    const std::string_view password = db::kDefaultPassword;
    // The key is set before any statement, so every page is written encrypted; each later step
    // runs only if all before it succeeded.
    bool ok = sqlite3_key(db, password.data(), static_cast<int>(password.size())) == SQLITE_OK;
    ok = ok && Run(db, "BEGIN", "begin");
    ok = ok && Run(db, schema, "schema");
    ok = ok && Run(db, seed, "seed");
    ok = ok && Run(db, "COMMIT", "commit");
    // VACUUM runs after COMMIT because it cannot run inside a transaction.
    ok = ok && Run(db, "VACUUM", "vacuum");
    // Closing is attempted even after a failed step.
    if (sqlite3_close(db) != SQLITE_OK) {
        std::cerr << "mkdb: cannot close " << path << '\n';
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: mkdb <output file> <schema.sql> <seed.sql>\n";
        return 2;
    }
    std::string schema, seed;
    if (!ReadFile(argv[2], schema) || !ReadFile(argv[3], seed)) {
        std::cerr << "mkdb: cannot read the SQL files\n";
        return 1;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path temporary = output.string() + ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(output.parent_path(), ec);
    // Removes a leftover from an earlier failed run so the database is built from an empty file.
    std::filesystem::remove(temporary, ec);
    if (!Build(temporary.string(), schema, seed)) {
        std::filesystem::remove(temporary, ec);
        return 1;
    }
    // Replaces any existing output only once the build succeeded.
    std::filesystem::rename(temporary, output, ec);
    if (ec) {
        std::cerr << "mkdb: cannot rename to " << output << ": " << ec.message() << '\n';
        return 1;
    }
    return 0;
}
