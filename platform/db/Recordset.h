#pragma once
#include "platform/db/Variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Connection;

// A static snapshot of a query's rows: all rows are read when it opens, so
// no read lock is held afterwards. Changes to the current row are written
// back by Update; a row begun with AddNew is inserted only by Update.
// Misuse (unknown column, reading past the end, a failing Update) throws db::Error.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsOpen() const;
    void Close();

    bool IsEOF() const;
    void MoveNext();
    std::size_t RecordCount() const;

    int FieldCount() const;
    std::string FieldName(int index) const;

    Variant GetCollect(std::string_view column) const;
    Variant GetCollect(int index) const;
    void PutCollect(std::string_view column, const Variant& value);
    void PutCollect(int index, const Variant& value);

    void AddNew();
    void Update();

    // Used by CAdoDatabase to fill the snapshot.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace db
