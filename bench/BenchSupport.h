#pragma once
// Helpers the benchmarks share.
#include "app/shell/CAdoDatabase.h"

#include <chrono>

inline double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The number the last added row got, or 0.
inline int Identity(CAdoDatabase& db)
{
    if (!db.OpenRecordset("select @@IDENTITY"))
        return 0;
    const int id = static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
    db.m_pRecordset->Close();
    return id;
}
