/*
 * Tests the database layer on a small encrypted file made for each test: opening with the right
 * and wrong password and the kinds of error for files it cannot open, locks between two
 * connections a_ and b_ on one file, recordsets that hold their rows and write changes back,
 * automatic numbers, type conversion on write, transactions and prepared commands. The DbPassword
 * tests check where the password comes from, pointing QUILLANE_SETTINGS at a temporary settings
 * file and setting or clearing QUILLANE_DB_PASSWORD.
 */
#include "platform/base/Settings.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Password.h"
#include "platform/db/Recordset.h"
#include "tests/platform/DbTestSupport.h"
#include "tests/platform/LockProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using db::Connection;
using db::Recordset;
using db::Variant;

namespace {

constexpr const char* kPassword = "pw-one12";
// Item has an automatic ID and a YESNO flag; Plain has neither and a unique Ref. Each starts with
// one row, so Item's next automatic ID is 2.
constexpr const char* kSchema =
    "CREATE TABLE Item (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Flag YESNO NOT NULL DEFAULT 0,"
    " Day DATETIME, Amount DOUBLE, Count INTEGER);"
    "CREATE TABLE Plain (Ref INTEGER UNIQUE, Note TEXT);"
    "INSERT INTO Item (Name, Flag, Day, Amount, Count) VALUES ('first', -1, 45292.5, 1.5, 3);"
    "INSERT INTO Plain VALUES (1, 'one');";

class DbConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the file is made, so every test starts from the same password setup in its
        // own folder.
        dbtest::UseDefaultPassword(dir_.path());
        file_ = (dir_.path() / "small.db").string();
        dbtest::MakeFile(file_, kPassword, kSchema);
    }

    void OpenBoth()
    {
        a_.Open(file_, kPassword);
        b_.Open(file_, kPassword);
    }

    // Counting through b_ shows only what a_ has committed.
    std::int64_t Count(Connection& c, const char* table)
    {
        Recordset rs;
        c.Query(std::string("select count(*) as n from ") + table, {}, rs);
        return rs.GetCollect("n").ToInt();
    }

    dbtest::TempDir dir_;
    std::string file_;
    Connection a_;
    Connection b_;
};

} // namespace

TEST_F(DbConnection, OpensOnlyWithItsPassword)
{
    a_.Open(file_, kPassword);
    b_.Open(file_, kPassword); // the key comes from memory the second time
    Connection wrong;
    // A wrong password throws and leaves the connection closed; a second Open on an open
    // connection throws too.
    EXPECT_THROW(wrong.Open(file_, "pw-two12"), db::Error);
    EXPECT_FALSE(wrong.IsOpen());
    EXPECT_THROW(a_.Open(file_, kPassword), db::Error); // already open
}

// A first page the key does not decrypt may be a sound file keyed with
// another password: only a file shorter than a page is surely damaged.
TEST_F(DbConnection, RefusesFilesThatAreNotItsDatabaseAndCallsDamagedOnlyWhatSurelyIs)
{
    using Kind = db::Error::Kind;
    const auto missing = dir_.path() / "missing.db";
    const auto empty = dir_.path() / "empty.db";
    const auto text = dir_.path() / "text.db";
    const auto plain = dir_.path() / "plain.db";
    const auto noise = dir_.path() / "noise.db";
    std::ofstream(empty).close();
    std::ofstream(text) << "This is not a database, but it is long enough to hold a salt.";
    dbtest::MakeFile(plain, "", kSchema);
    // The noise file has the real file's full size, so it cannot be called damaged for being
    // short.
    std::ofstream(noise, std::ios::binary) << std::string(std::filesystem::file_size(file_), '\x5A');
    const struct {
        std::filesystem::path path;
        const char* password;
        Kind kind;
    } cases[] = {
        {missing, kPassword, Kind::Other},
        {empty, kPassword, Kind::Damaged},
        {text, kPassword, Kind::Damaged},
        {plain, kPassword, Kind::Unopenable},
        {noise, kPassword, Kind::Unopenable},
        {file_, "pw-two12", Kind::Unopenable},
    };
    // Only the missing file gives Other; empty and text, both shorter than a page, are Damaged;
    // the unencrypted file, the noise and the wrong password are Unopenable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string() + " with " + c.password);
        Connection connection;
        try {
            connection.Open(c.path.string(), c.password);
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.Description();
        }
    }
    // Trying to open a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// The operator learns both causes and where the password is set, never the password.
TEST_F(DbConnection, AFileThePasswordDoesNotOpenNamesWhereThePasswordIsSet)
{
    // weakly_canonical accepts a file that does not exist, giving the absolute path the message
    // must quote.
    const std::string settings = std::filesystem::weakly_canonical(dir_.path() / "no-such-settings.ini").string();
    Connection wrong;
    try {
        wrong.Open(file_, "pw-two12");
        FAIL() << "opened";
    } catch (const db::Error& e) {
        const std::string text = e.Description();
        // The Unopenable sentence plus the engine's own text on a new line; neither the tried nor
        // the right password may appear.
        EXPECT_EQ(text, db::Error::Sentence(db::Error::Kind::Unopenable) + "\r\n(file is encrypted or is not a database)");
        EXPECT_NE(text.find("パスワードが設定と違うか、ファイルが壊れている"), std::string::npos) << text;
        EXPECT_NE(text.find("「" + settings + "」の [Database] Password"), std::string::npos) << text;
        EXPECT_NE(text.find("QUILLANE_DB_PASSWORD"), std::string::npos) << text;
        EXPECT_EQ(text.find("pw-two12"), std::string::npos) << text;
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
    }
}

TEST_F(DbConnection, OpeningKeepsTheLocksOfOtherConnections)
{
    // The probe looks at the file's lock from outside; a_'s transaction makes it locked.
    const LockProbe probe(file_);
    ASSERT_TRUE(probe.ok());
    a_.Open(file_, kPassword);
    a_.Begin();
    ASSERT_TRUE(probe.Locked());
    // Reading the key's salt must not go through a descriptor of its own.
    b_.Open(file_, kPassword);
    // Under POSIX record locks, closing any descriptor of a file drops all the process's locks on
    // it, so a separate open-and-close would have released a_'s lock.
    EXPECT_TRUE(probe.Locked());
    a_.Rollback();
}

TEST_F(DbConnection, SnapshotHoldsNoLockAndKeepsItsRows)
{
    OpenBoth();
    Recordset rs;
    // The query takes all rows at once, so rs keeps "first" after b_ changes it.
    a_.Query("select * from Item", {}, rs);
    // Were a read lock still held, this write would wait and then fail.
    EXPECT_EQ(b_.Execute("update Item set Name=?", {Variant::Text("changed")}), 1);
    EXPECT_EQ(rs.GetCollect("Name").ToString(), "first");
    EXPECT_EQ(rs.RecordCount(), 1u);
}

TEST_F(DbConnection, BegunRowIsStoredOnlyByUpdate)
{
    OpenBoth();
    Recordset rs;
    a_.Query("select * from Item", {}, rs);
    // The new row lives only in rs until Update; b_ still counts one row.
    rs.AddNew();
    rs.PutCollect("Name", Variant::Text("second"));
    EXPECT_EQ(Count(b_, "Item"), 1);
    rs.Update();
    EXPECT_EQ(Count(b_, "Item"), 2);
    // After Update rs holds the stored row: its ID equals a_'s last identity and the unset Flag
    // reads back as the column default.
    EXPECT_EQ(rs.GetCollect("ID").ToInt(), a_.LastIdentity());
    EXPECT_EQ(rs.GetCollect("Flag"), Variant::Bool(false)); // the column default, read back

    rs.AddNew();
    rs.PutCollect("Name", Variant::Text("dropped"));
    // Closing with a row begun but not updated drops it: still two rows.
    rs.Close();
    EXPECT_EQ(Count(b_, "Item"), 2);
}

TEST_F(DbConnection, ChangedRowIsWrittenBackByItsRowId)
{
    OpenBoth();
    a_.Execute("insert into Item (Name) values ('second')");
    Recordset rs;
    a_.Query("select Name, Count from Item order by ID", {}, rs);
    // Index 0 is Name in this select.
    rs.PutCollect(0, Variant::Text("renamed"));
    rs.MoveNext(); // leaving a changed row stores it
    Recordset check;
    b_.Query("select Name from Item order by ID", {}, check);
    EXPECT_EQ(check.GetCollect("Name").ToString(), "renamed");
    check.MoveNext();
    EXPECT_EQ(check.GetCollect("Name").ToString(), "second");

    b_.Execute("delete from Item where Name='second'");
    rs.PutCollect("Count", Variant::Integer(9));
    // The write goes by row ID, so once b_ has deleted the row, Update throws.
    EXPECT_THROW(rs.Update(), db::Error); // the row is gone
}

TEST_F(DbConnection, IdentityIsTheLastAutomaticNumberOfThisConnection)
{
    OpenBoth();
    Recordset rs;
    a_.Execute("insert into Item (Name) values (?)", {Variant::Text("x")});
    const std::int64_t id = a_.LastIdentity();
    // 2 because the schema's insert took ID 1.
    EXPECT_EQ(id, 2);
    a_.Query("select @@IDENTITY", {}, rs);
    EXPECT_EQ(rs.GetCollect(0), Variant::Integer(2));

    b_.Execute("insert into Item (Name) values ('other connection')");
    a_.Execute("insert into Plain values (2, 'no automatic number')");
    // Neither b_'s insert nor a_'s insert into Plain, which has no automatic number, changes a_'s
    // last identity.
    EXPECT_EQ(a_.LastIdentity(), id);

    // Ref 2 is already taken, so the unique column refuses this row.
    EXPECT_THROW(a_.Execute("insert into Plain values (2, 'twice')"), db::Error);
    a_.Query("select @@IDENTITY as ID", {}, rs);
    EXPECT_EQ(rs.GetCollect("ID"), Variant::Integer(0)); // never an earlier row's number
}

TEST_F(DbConnection, WritesConvertToTheDeclaredType)
{
    a_.Open(file_, kPassword);
    struct Case {
        const char* column;
        Variant written;
        Variant read;
    };
    // Each case writes one column of row 1 through PutCollect and Update, then reads it back with
    // a new query; e.g. 2.5 into the INTEGER Count reads back 2, 170.0 into the TEXT Name reads
    // back "170", and "0312" keeps its leading zero.
    const Case cases[] = {
        {"Flag", Variant::Integer(1), Variant::Bool(true)},
        {"Flag", Variant::Text("0"), Variant::Bool(false)},
        {"Count", Variant::Text("12"), Variant::Integer(12)},
        {"Count", Variant::Double(2.5), Variant::Integer(2)},
        {"Amount", Variant::Integer(3), Variant::Double(3.0)},
        {"Name", Variant::Double(170.0), Variant::Text("170")},
        {"Name", Variant::Text("0312"), Variant::Text("0312")},
        {"Name", Variant(), Variant()},
        {"Day", Variant::Text("2024-01-01"), Variant::Date(45292.0)},
        {"Day", Variant::Double(45292.25), Variant::Date(45292.25)},
    };
    Recordset rs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        a_.Query("select * from Item where ID=1", {}, rs);
        rs.PutCollect(c.column, c.written);
        rs.Update();
        a_.Query("select * from Item where ID=1", {}, rs);
        EXPECT_EQ(rs.GetCollect(c.column), c.read);
    }
    a_.Query("select * from Item where ID=1", {}, rs);
    // Text the column type cannot take throws already at PutCollect, before any Update.
    for (const auto& [column, value] : {std::pair{"Count", "abc"}, {"Amount", "1.5kg"}, {"Day", "someday"}, {"Flag", "yes"}})
        EXPECT_THROW(rs.PutCollect(column, Variant::Text(value)), db::Error) << column;
}

TEST_F(DbConnection, YesNoWrittenByAnyStatementIsStoredAsMinusOne)
{
    a_.Open(file_, kPassword);
    // One row changed; the 1 is stored as -1.
    EXPECT_EQ(a_.Execute("update Item set Flag=1"), 1);
    a_.Execute("insert into Item (Name, Flag) values ('new', ?)", {Variant::Integer(5)});
    a_.Begin();
    a_.Execute("insert into Item (Name, Flag) values ('in a transaction', 1)");
    a_.Commit();
    Recordset rs;
    a_.Query("select Flag, Name from Item where Flag=-1 order by ID", {}, rs);
    // Three rows: the schema's row set to 1, the insert of 5 and the one inside the transaction,
    // all reading back as true.
    EXPECT_EQ(rs.RecordCount(), 3u);
    EXPECT_EQ(rs.GetCollect("Flag"), Variant::Bool(true));
    a_.Query("select count(*) as n from Item where Flag<0", {}, rs);
    EXPECT_EQ(rs.GetCollect("n").ToInt(), 3);
    EXPECT_FALSE(a_.InTransaction());
}

TEST_F(DbConnection, MisuseThrows)
{
    a_.Open(file_, kPassword);
    Recordset rs;
    // A recordset never queried is not open, so even IsEOF throws.
    EXPECT_THROW(rs.IsEOF(), db::Error); // not open
    a_.Query("select * from Item", {}, rs);
    EXPECT_THROW(rs.GetCollect("Nope"), db::Error);
    EXPECT_THROW(rs.GetCollect(99), db::Error);
    // Past the one row: reading, writing and moving on all throw at EOF.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.GetCollect("Name"), db::Error);
    EXPECT_THROW(rs.PutCollect("Name", Variant::Text("x")), db::Error);
    EXPECT_THROW(rs.MoveNext(), db::Error);

    a_.Query("select count(*) as n from Item", {}, rs);
    // A computed count cannot be written nor added to, and neither can Note in the left join.
    EXPECT_THROW(rs.PutCollect("n", Variant::Integer(5)), db::Error);
    EXPECT_THROW(rs.AddNew(), db::Error);
    a_.Query("select i.Name, p.Note from Item i left join Plain p on i.ID=p.Ref", {}, rs);
    EXPECT_THROW(rs.PutCollect("Note", Variant::Text("x")), db::Error);

    // A ? without a value fails the query and leaves rs closed.
    EXPECT_THROW(a_.Query("select * from Item where ID=?", {}, rs), db::Error);
    EXPECT_FALSE(rs.IsOpen());
    // Two statements in one Execute are refused whole: the drop never runs and Item keeps its row.
    EXPECT_THROW(a_.Execute("update Item set Name='a'; drop table Item"), db::Error);
    EXPECT_EQ(Count(a_, "Item"), 1);
}

TEST_F(DbConnection, TransactionsRollBackAndWritersWaitForEachOther)
{
    OpenBoth();
    a_.Begin();
    a_.Execute("insert into Item (Name) values ('undone')");
    a_.Rollback();
    EXPECT_FALSE(a_.InTransaction());
    // Rolled back, so b_ still sees only the schema's row.
    EXPECT_EQ(Count(b_, "Item"), 1);

    a_.Begin();
    a_.Execute("insert into Item (Name) values ('kept')");
    // b_ writes while a_ holds its transaction; the 100 ms sleep lets it start waiting before the
    // commit, and the count of 3 is the schema row, 'kept' and 'waited'.
    std::thread writer([this] { b_.Execute("insert into Item (Name) values ('waited')"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    a_.Commit();
    writer.join(); // would have thrown "database is locked" without waiting
    EXPECT_EQ(Count(a_, "Item"), 3);
}

// One prepared statement run many times: inserts store each value as its
// column takes it, a failed run leaves the statement ready for the next, and
// a select hands its rows out one at a time.
TEST_F(DbConnection, CommandRunsOneStatementManyTimes)
{
    a_.Open(file_, kPassword);
    a_.Begin();
    // One statement for the four named columns; each Run binds its values in that order.
    db::Command add = db::Command::Insert(a_, "Item", {"Name", "Flag", "Day", "Count"});
    add.Run({Variant::Text("one"), Variant::Integer(1), Variant::Text("2024/01/31 12:00"), Variant::Text("7")});
    // 2 as the first automatic number after the schema row; command and connection agree.
    EXPECT_EQ(add.InsertedId(), 2);
    EXPECT_EQ(a_.LastIdentity(), 2);
    // The bad date fails this run only: the next Run still works and gets ID 3, as the select from
    // ID 3 below shows.
    EXPECT_THROW(add.Run({Variant::Text("bad"), Variant::Integer(0), Variant::Text("not a date"), Variant::Integer(1)}),
                 db::Error);
    add.Run({Variant::Text("two"), Variant::Bool(false), Variant::Date(45000.0), Variant::Double(2.6)});
    db::Command plain = db::Command::Insert(a_, "Plain", {"Ref", "Note"});
    plain.Run({Variant::Integer(2), Variant::Text("x")});
    EXPECT_THROW(plain.Run({Variant::Integer(2), Variant::Text("same key")}), db::Error);
    EXPECT_TRUE(a_.InTransaction());
    a_.Commit();

    // Run binds the parameter and returns whether there is a first row; Next moves on and returns
    // false past the last.
    db::Command rows(a_, "SELECT Name, Flag, Day, Count FROM Item WHERE ID>=? ORDER BY ID");
    std::vector<std::vector<Variant>> read;
    for (bool row = rows.Run({Variant::Integer(2)}); row; row = rows.Next())
        read.push_back({rows.Get(0), rows.Get(1), rows.Get(2), rows.Get(3)});
    // Text "7" reads back as 7 and Double 2.6 as 3 in the INTEGER Count; Integer 1 in Flag reads
    // back as true.
    const std::vector<std::vector<Variant>> expected = {
        {Variant::Text("one"), Variant::Bool(true), Variant::Date(45322.5), Variant::Integer(7)},
        {Variant::Text("two"), Variant::Bool(false), Variant::Date(45000.0), Variant::Integer(3)},
    };
    EXPECT_EQ(read, expected);
    EXPECT_THROW(rows.Get(0), db::Error); // past the last row
    // Running again restarts the select with the new parameter.
    EXPECT_TRUE(rows.Run({Variant::Integer(3)}));
    EXPECT_EQ(rows.Get(0), Variant::Text("two"));
    // Columns lists a table's columns in declared order and is empty for an unknown table;
    // HasColumn ignores case.
    EXPECT_EQ(a_.Columns("Plain"), (std::vector<std::string>{"Ref", "Note"}));
    EXPECT_TRUE(a_.Columns("NoSuchTable").empty());
    EXPECT_TRUE(a_.HasColumn("Plain", "note"));
    EXPECT_FALSE(a_.HasColumn("Plain", "Other"));
}

// A password typed into the settings file by hand is read exactly as typed,
// whatever characters an INI reader would take for lists, quotes or comments.
TEST(DbPassword, IsReadFromTheSettingsFileExactlyAsWritten)
{
    // The password variable is cleared because it would win over the file, as the next test shows.
    dbtest::TempDir dir;
    const auto settings = dir.path() / "q.ini";
    ::setenv("QUILLANE_SETTINGS", settings.c_str(), 1);
    ::unsetenv("QUILLANE_DB_PASSWORD");
    struct Case {
        const char* line;
        const char* password;
    };
    const Case cases[] = {
        {"Password=Zz9!k,ey", "Zz9!k,ey"},
        {"Password=a,b,c", "a,b,c"},
        {"Password=\"quoted\"", "\"quoted\""},
        {"Password='single'", "'single'"},
        {"Password=with inner spaces", "with inner spaces"},
        {"Password = blanks around ", "blanks around"},
        {"Password=semi;colon", "semi;colon"},
        {"Password=hash#mark", "hash#mark"},
        {"Password=a=b=c", "a=b=c"},
        {"Password=back\\slash\\n", "back\\slash\\n"},
        {"Password=%41%42", "%41%42"},
        {"Password=パスワード鍵", "パスワード鍵"},
        {"Password=Ab1;\"#, =x", "Ab1;\"#, =x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        {
            // Binary mode keeps the \r\n line ends; the Password under [Detector] and the
            // commented one under [Database] must both be passed over, blanks around the value are
            // dropped and blanks inside kept.
            std::ofstream out(settings, std::ios::binary | std::ios::trunc);
            out << "[Detector]\r\nPassword=not this one\r\n[Database]\r\n; Password=commented\r\n" << c.line
                << "\r\n[PageSetup]\r\nheader=&b\r\n";
        }
        EXPECT_EQ(db::ResolvePassword(), c.password);
    }

    // The first case as the user met it: the file keyed with that password opens.
    {
        // This time with plain \n line ends.
        std::ofstream out(settings, std::ios::binary | std::ios::trunc);
        out << "[Database]\nPassword=Zz9!k,ey\n";
    }
    const auto file = dir.path() / "own.dll";
    dbtest::MakeFile(file, "Zz9!k,ey", kSchema);
    Connection connection;
    EXPECT_NO_THROW(connection.Open(file.string(), db::ResolvePassword()));
    ::unsetenv("QUILLANE_SETTINGS");
}

TEST(DbPassword, ComesFromTheEnvironmentThenTheSettingsFileThenTheDefault)
{
    dbtest::TempDir dir;
    const auto settings = dir.path() / "q.ini";
    ::setenv("QUILLANE_SETTINGS", settings.c_str(), 1);
    ::unsetenv("QUILLANE_DB_PASSWORD");
    // With neither the variable nor a file setting, the built-in default is used.
    EXPECT_EQ(db::ResolvePassword(), db::kDefaultPassword);
    // Written into the file that QUILLANE_SETTINGS names.
    ASSERT_TRUE(base::WriteSetting("Database/Password", "fromFile"));
    EXPECT_EQ(db::ResolvePassword(), "fromFile");
    ::setenv("QUILLANE_DB_PASSWORD", "fromEnv1", 1);
    // The environment wins over the file.
    EXPECT_EQ(db::ResolvePassword(), "fromEnv1");
    ::unsetenv("QUILLANE_DB_PASSWORD");
    ::unsetenv("QUILLANE_SETTINGS");
    EXPECT_EQ(db::kDefaultPassword.size(), 8u);
}
