#pragma once
// Helpers for the database tests: a fresh folder per test, the shipped file
// copied into it, encrypted files made on the spot, query results as text.
#include "platform/db/Recordset.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace dbtest {

// The password must come from the default, whatever the machine's settings say.
// The database layer reads it once per process, so every test calls this first.
inline void UseDefaultPassword(const std::filesystem::path& folder)
{
    ::unsetenv("QUILLANE_DB_PASSWORD");
    ::setenv("QUILLANE_SETTINGS", (folder / "no-such-settings.ini").c_str(), 1);
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillane-db-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Copies the shipped "Data.dll" of the data-folder template into the folder.
inline std::filesystem::path CopyShippedFile(const std::filesystem::path& folder, const std::string& name = "Data.dll")
{
    const char* data = std::getenv("QUILLANE_DATA_TEMPLATE");
    if (!data)
        throw std::runtime_error("QUILLANE_DATA_TEMPLATE is not set");
    const auto target = folder / name;
    std::filesystem::copy_file(std::filesystem::path(data) / "Data.dll", target);
    return target;
}

// Makes a file keyed with the password (empty: not encrypted) and runs the SQL in it.
inline void MakeFile(const std::filesystem::path& path, const std::string& password, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    if (!password.empty()) {
        ASSERT_EQ(sqlite3_key(db, password.data(), static_cast<int>(password.size())), SQLITE_OK);
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Changes the password of an encrypted file.
inline void Rekey(const std::filesystem::path& path, const std::string& password, const std::string& newPassword)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, password.data(), static_cast<int>(password.size())), SQLITE_OK);
    ASSERT_EQ(sqlite3_rekey(db, newPassword.data(), static_cast<int>(newPassword.size())), SQLITE_OK);
    sqlite3_close(db);
}

// The rows of an open recordset from where it stands, each column as text;
// none when it is not open.
inline std::vector<std::vector<std::string>> RowsAsText(db::Recordset& rs)
{
    std::vector<std::vector<std::string>> rows;
    for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
        std::vector<std::string> row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row.push_back(rs.GetCollect(i).ToString());
        rows.push_back(row);
    }
    return rows;
}

} // namespace dbtest
