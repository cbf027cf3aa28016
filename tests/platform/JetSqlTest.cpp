/*
 * Checks TranslateJet, which rewrites a single Jet-dialect statement into the engine's SQL and
 * describes it. The cases cover TOP n becoming a trailing LIMIT n, "delete *" losing its star,
 * @@IDENTITY replaced by the number passed in, quoted text, brackets and comments left alone,
 * trailing semicolons dropped, the errors for a second statement or unclosed text, and the kind,
 * table and rowid form it reports.
 */
#include "platform/db/Error.h"
#include "platform/db/JetSql.h"

#include <gtest/gtest.h>

using db::JetStatement;
using db::TranslateJet;

TEST(JetSql, TranslatesTheDialect)
{
    struct Case {
        const char* jet;
        const char* engine;
    };
    // The word TOP and its count are cut out in place, which leaves two spaces; the 42 passed
    // below stands in for @@IDENTITY whatever its case.
    const Case cases[] = {
        {"select top 1 GroupID from GroupList where Name=? order by GroupID",
         "select  GroupID from GroupList where Name=? order by GroupID LIMIT 1"},
        {"SELECT TOP 3 * FROM MeasData;", "SELECT  * FROM MeasData LIMIT 3"},
        {"delete * from MeasData where MeasID in (?,?)", "delete  from MeasData where MeasID in (?,?)"},
        {"select @@IDENTITY as ExamerID", "select 42 as ExamerID"},
        {"select @@identity", "select 42"},
        // Quoted text is never touched.
        {"select * from T where a='top 1; delete * from' and b=\"@@IDENTITY\"",
         "select * from T where a='top 1; delete * from' and b=\"@@IDENTITY\""},
        {"select [top] from T -- top 1;\n", "select [top] from T -- top 1;\n"},
        {"select * from T where n like 'O''Brien%';  ;", "select * from T where n like 'O''Brien%'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateJet(c.jet, 42).sql, c.engine) << c.jet;
}

TEST(JetSql, RefusesASecondStatementAndBrokenText)
{
    // Text that holds no statement at all also throws.
    for (const char* bad : {"delete from A; delete from B", "select 1; select 2", "select 'open", "select /* open", "  ", ";"})
        EXPECT_THROW(TranslateJet(bad, 0), db::Error) << bad;
}

TEST(JetSql, DescribesTheStatement)
{
    const JetStatement insert = TranslateJet("insert into GroupList(Name,Description) values(?,?)", 0);
    EXPECT_EQ(insert.kind, JetStatement::Kind::Insert);
    EXPECT_EQ(insert.table, "GroupList");
    EXPECT_TRUE(insert.sqlWithRowid.empty());

    // The row id goes last, before the outer FROM, so ORDER BY 1 keeps its column.
    EXPECT_EQ(TranslateJet("select top 1 a from T where x in (select y from U) order by 1", 0).sqlWithRowid,
              "select  a , rowid AS __rowid from T where x in (select y from U) order by 1 LIMIT 1");
    // No rowid form is given for a DISTINCT select or a select without FROM.
    EXPECT_TRUE(TranslateJet("select distinct a from T", 0).sqlWithRowid.empty());
    EXPECT_TRUE(TranslateJet("select 7", 0).sqlWithRowid.empty());
    EXPECT_EQ(TranslateJet("update T set a=1", 0).kind, JetStatement::Kind::Update);
}
