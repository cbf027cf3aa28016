/*
 * Drives the backup and restore dialogs through their start button, with the file chooser replaced
 * by a fixed path, and checks the dialog's result, the messages shown, the progress controls and
 * the register's contents afterwards. Messages are taken from base's record and compared as text,
 * caption and flags built from the string table, and answers to the questions come from
 * SetRecordedAnswer. ClickStart shows a dialog, clicks button 1 and runs events until it finishes,
 * trying once to close it meanwhile. The fixture gives each test its own DataFolder and points
 * TMPDIR at it, and GroupNames and AddGroup read and write GroupList directly to tell which
 * database ended up in place.
 */
#include "app/shell/CAdoDatabase.h"
#include "app/shell/CDlgBackup.h"
#include "app/shell/CDlgRestore.h"
#include "app/shell/DatabaseBackup.h"
#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "tests/shell/DamagedRegister.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/QtApp.h"
#include "tests/shell/ZipTestSupport.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// The dialogs with their file dialog replaced by a fixed answer.
template <class Dialog>
class Scripted : public Dialog {
public:
    // The answer the chooser gives; left empty it stands for a cancelled file dialog, as the
    // cancelling test relies on.
    QString path;
    // Counts chooser calls, so a test can show whether the dialog got as far as asking for a file.
    int asked = 0;

protected:
    QString ChooseZipPath() override
    {
        ++asked;
        return path;
    }
};

// One message as a test compares it; the defaulted == compares all three fields.
struct Shown {
    std::string text;
    std::string caption;
    unsigned flags;
    bool operator==(const Shown&) const = default;
};

// Lets gtest print Shown values readably when a comparison of message lists fails.
void PrintTo(const Shown& s, std::ostream* os)
{
    *os << "{" << s.text << ", " << s.caption << ", " << s.flags << "}";
}

// Builds the expected message from string-table ids, so the tests follow the table's wording
// instead of repeating it.
Shown Message(int textId, int captionId, unsigned flags)
{
    return {res::LoadString(textId), res::LoadString(captionId), flags};
}

// The string with its "%s" filled in.
Shown Message(int textId, const std::string& filling, int captionId, unsigned flags)
{
    Shown shown = Message(textId, captionId, flags);
    // Only the first "%s" is filled; the text must contain one, or find gives npos and replace
    // throws.
    shown.text.replace(shown.text.find("%s"), 2, filling);
    return shown;
}

std::vector<Shown> TakeMessages()
{
    std::vector<Shown> shown;
    for (const auto& m : base::TakeRecordedMessages())
        shown.push_back({m.text, m.caption, m.flags});
    return shown;
}

// Clicks "開始" and runs events until the dialog ends. While the dialog is busy,
// it is asked to close once; whether it was still open afterwards is noted.
struct DialogRun {
    // -1 means not finished yet, since finished only reports QDialog's Accepted or Rejected.
    int result = -1;
    bool stayedOpenWhileBusy = false;
};

DialogRun ClickStart(QDialog& dialog)
{
    DialogRun run;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&run](int result) { run.result = result; });
    dialog.show();
    // Runs on the first pass of the event loop after the click. If the dialog already finished (a
    // refusal or a cancelled chooser inside the click), it does nothing; otherwise it tries reject
    // and close and records whether the busy dialog kept itself visible.
    QTimer::singleShot(0, &dialog, [&] {
        if (run.result >= 0)
            return;
        dialog.reject();
        dialog.close();
        run.stayedOpenWhileBusy = dialog.isVisible();
    });
    // Button 1 is the start button; the click itself may already finish the dialog.
    ui::FindControl<QPushButton>(&dialog, 1)->click();
    // The loop quits on finished or after 30 seconds, so a dialog that never ends fails the test
    // with result -1 instead of blocking it.
    if (run.result < 0) {
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return run;
}

// Reads Data.dll in the current folder; it uses EXPECT rather than ASSERT because gtest's ASSERT
// needs a function returning void.
std::vector<std::string> GroupNames()
{
    CAdoDatabase db;
    std::vector<std::string> names;
    EXPECT_TRUE(db.Open("Data.dll"));
    EXPECT_TRUE(db.OpenRecordset("select Name from GroupList order by GroupID"));
    // The loop also ends at once when the recordset did not open, leaving the list empty.
    for (auto& rs = *db.m_pRecordset; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext())
        names.push_back(rs.GetCollect(0).ToString());
    return names;
}

void AddGroup(const char* name)
{
    CAdoDatabase db;
    ASSERT_TRUE(db.Open("Data.dll"));
    // The name is bound as a parameter, so any text can be stored without quoting.
    ASSERT_TRUE(db.Execute("insert into GroupList(Name,Description) values(?,'')", {db::Variant::Text(name)}));
}

class BackupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        ::unsetenv("QUILLANE_DB_PASSWORD");
        folder_ = std::make_unique<DataFolder>();
        // The restore's temporary file goes to the system's temporary folder: this test's own.
        if (const char* tmp = std::getenv("TMPDIR"))
            oldTmp_ = tmp;
        ::setenv("TMPDIR", folder_->Path().c_str(), 1);
    }
    void TearDown() override
    {
        // An empty saved value is treated as TMPDIR having been unset, so a variable set to an
        // empty string comes back unset.
        if (oldTmp_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        // The folder goes only after TMPDIR no longer points at it.
        folder_.reset();
    }

    std::unique_ptr<DataFolder> folder_;
    std::string oldTmp_;
};

TEST_F(BackupDialogTest, BackupWritesTheArchiveThenReportsCompletion)
{
    Scripted<CDlgBackup> dlg;
    dlg.path = QStringLiteral("Backup.zip");
    const DialogRun run = ClickStart(dlg);

    EXPECT_EQ(run.result, QDialog::Accepted);
    // True when the close attempt during the run left the dialog open.
    EXPECT_TRUE(run.stayedOpenWhileBusy);
    EXPECT_EQ(TakeMessages(), (std::vector<Shown>{Message(61242, 61263, base::MbIconInformation)}));
    // After a completed run the bar stands at 20 and label 1198 reads 100%.
    EXPECT_EQ(dlg.m_progress->value(), 20);
    EXPECT_EQ(ui::FindControl<QLabel>(&dlg, 1198)->text(), QStringLiteral("100%"));
    const std::vector<Entry> entries = ReadZip("Backup.zip");
    ASSERT_EQ(entries.size(), 1u);
    // The archive holds exactly one entry, byte-equal to the register.
    EXPECT_EQ(entries[0].data, ReadBytes("Data.dll"));
}

TEST_F(BackupDialogTest, FailedBackupShowsAnErrorAndNeverTheCompletion)
{
    Scripted<CDlgBackup> dlg;
    // A folder that does not exist makes the write fail; the check below shows the dialog did not
    // create it.
    dlg.path = QStringLiteral("no-such-folder/Backup.zip");
    const DialogRun run = ClickStart(dlg);

    EXPECT_EQ(run.result, QDialog::Rejected);
    EXPECT_EQ(TakeMessages(), (std::vector<Shown>{Message(61290, 57344, base::MbIconError)}));
    EXPECT_FALSE(fs::exists("no-such-folder"));
}

// Typing the database's own name (the dialog opens in the data folder) and
// confirming the overwrite is refused: the database stays, the dialog stays
// open for another name, and no completion is announced.
TEST_F(BackupDialogTest, BackupRefusesTheDatabaseAsItsTarget)
{
    ProtectDatabaseFromSaves(); // as the program does at start
    const std::string database = ReadBytes("Data.dll");
    // Backup.zip is made a link to Data.dll, so writing to the link's name would write over the
    // database.
    fs::create_symlink("Data.dll", "Backup.zip");
    // Three spellings of the database: the relative name, the absolute path, and the link.
    for (const QString& target : {QStringLiteral("Data.dll"), QString::fromStdString((folder_->Path() / "Data.dll").string()),
                                  QStringLiteral("Backup.zip")}) {
        SCOPED_TRACE(target.toStdString());
        Scripted<CDlgBackup> dlg;
        dlg.path = target;
        dlg.show();
        // Clicked directly, without ClickStart, because the refusal comes inside the click and the
        // dialog must stay open for another name.
        ui::FindControl<QPushButton>(&dlg, 1)->click();
        EXPECT_EQ(TakeMessages(), (std::vector<Shown>{{res::LoadString(61294), "エラー", base::MbIconError}}));
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(ui::FindControl<QPushButton>(&dlg, 1)->isEnabled());
        EXPECT_TRUE(ReadBytes("Data.dll") == database) << "the database was written over";
        dlg.reject();
    }
    // The link itself is still there, not replaced by an archive.
    EXPECT_TRUE(fs::is_symlink("Backup.zip"));
}

TEST_F(BackupDialogTest, CancellingTheFileDialogClosesEitherDialog)
{
    Scripted<CDlgBackup> backup;
    // The chooser's empty path ends the backup dialog as rejected.
    EXPECT_EQ(ClickStart(backup).result, QDialog::Rejected);
    Scripted<CDlgRestore> restore;
    // The restore needs a mode chosen first, or it never reaches the chooser.
    ui::FindControl<QRadioButton>(&restore, 1200)->click();
    EXPECT_EQ(ClickStart(restore).result, QDialog::Rejected);
    EXPECT_EQ(backup.asked + restore.asked, 2);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(restore.m_strTempFile.empty()); // nothing was extracted anywhere
}

TEST_F(BackupDialogTest, RestoreAsksForAModeBeforeAnything)
{
    Scripted<CDlgRestore> dlg;
    auto* sameName = ui::FindControl<QCheckBox>(&dlg, 1202);
    ASSERT_NE(sameName, nullptr);
    EXPECT_TRUE(sameName->isChecked());
    // Checkbox 1202 starts checked and disabled; only radio 1200 enables it, and 1201 disables it
    // again while keeping it checked.
    EXPECT_FALSE(sameName->isEnabled());

    dlg.show();
    ui::FindControl<QPushButton>(&dlg, 1)->click();
    // Starting without a mode shows only this message and never asks for a file.
    EXPECT_EQ(TakeMessages(), (std::vector<Shown>{Message(61260, 57344, base::MbOk)}));
    EXPECT_EQ(dlg.asked, 0);
    EXPECT_TRUE(dlg.isVisible());

    ui::FindControl<QRadioButton>(&dlg, 1200)->click();
    EXPECT_TRUE(sameName->isEnabled());
    ui::FindControl<QRadioButton>(&dlg, 1201)->click();
    EXPECT_FALSE(sameName->isEnabled());
    EXPECT_TRUE(sameName->isChecked());
    dlg.reject();
}

TEST_F(BackupDialogTest, RestoreCarriesTheBackupInAndAnnouncesIt)
{
    AddGroup("A");
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    AddGroup("B");
    // Group A is in the backup and B is added after it; this copy, holding A and B, is put back
    // before each case.
    const fs::path pristine = folder_->Path() / "pristine.dll";
    fs::copy_file("Data.dll", pristine);

    struct Case {
        int radio;
        std::vector<std::string> groups;
    };
    // Merge (1200) keeps B beside the backup's A; replace (1201) leaves only the backup's A.
    for (const Case& c : {Case{1200, {"A", "B"}}, Case{1201, {"A"}}}) {
        SCOPED_TRACE(c.radio);
        fs::copy_file(pristine, "Data.dll", fs::copy_options::overwrite_existing);
        Scripted<CDlgRestore> dlg;
        int restored = 0;
        QObject::connect(&dlg, &CDlgRestore::restored, [&restored] { ++restored; });
        ui::FindControl<QRadioButton>(&dlg, c.radio)->click();
        dlg.path = QStringLiteral("Backup.zip");
        const DialogRun run = ClickStart(dlg);

        EXPECT_EQ(run.result, QDialog::Accepted);
        EXPECT_TRUE(run.stayedOpenWhileBusy);
        EXPECT_EQ(TakeMessages(), (std::vector<Shown>{Message(61246, 61259, base::MbYesNo | base::MbIconQuestion),
                                                      Message(61247, 61263, base::MbIconInformation)}));
        EXPECT_EQ(restored, 1);
        EXPECT_EQ(GroupNames(), c.groups);
        EXPECT_EQ(dlg.m_progress->value(), 20);
        EXPECT_EQ(ui::FindControl<QLabel>(&dlg, 1199)->text(), QStringLiteral("100%"));
        const fs::path temp = dlg.m_strTempFile;
        // The extracted file has this fixed name inside a private folder that is gone once the
        // restore ends.
        EXPECT_EQ(temp.filename(), "data8FF7.tmp");
        EXPECT_FALSE(fs::exists(temp.parent_path()));
    }
}

TEST_F(BackupDialogTest, RestoreThatStopsLeavesTheDatabaseAsItWas)
{
    AddGroup("A");
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    // An archive whose only entry is named data.dll in lower case, which the restore refuses.
    WriteZip("lower.zip", {{"data.dll", ReadBytes("Data.dll")}});
    AddGroup("B");
    const std::string database = ReadBytes("Data.dll");

    struct Case {
        const char* what;
        const char* zip;
        int answer;
        std::vector<Shown> messages;
    };
    const Case cases[] = {
        {"operator answers no", "Backup.zip", base::IdNo,
         {Message(61246, 61259, base::MbYesNo | base::MbIconQuestion)}},
        {"entry not named Data.dll", "lower.zip", base::IdYes, {Message(61291, 57344, base::MbIconError)}},
        {"not a zip", "Data.dll", base::IdYes, {Message(61291, 57344, base::MbIconError)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded answer is returned for the yes/no question; the last two cases are refused
        // before any question is asked.
        base::SetRecordedAnswer(c.answer);
        Scripted<CDlgRestore> dlg;
        int restored = 0;
        QObject::connect(&dlg, &CDlgRestore::restored, [&restored] { ++restored; });
        ui::FindControl<QRadioButton>(&dlg, 1201)->click();
        dlg.path = QString::fromUtf8(c.zip);
        EXPECT_EQ(ClickStart(dlg).result, QDialog::Rejected);
        EXPECT_EQ(TakeMessages(), c.messages);
        EXPECT_EQ(restored, 0);
        EXPECT_EQ(ReadBytes("Data.dll"), database);
        const fs::path temp = dlg.m_strTempFile;
        // The temporary path is set even when the restore stops, yet neither the file nor its
        // folder is left behind.
        EXPECT_FALSE(temp.empty());
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_FALSE(fs::exists(temp.parent_path())); // the private folder goes with the file
    }
}

// The register was found damaged: a replace-restore brings the backup back
// and says where the damaged file went; a merge refuses and says how the
// backup can still be brought back.
TEST_F(BackupDialogTest, RestoreOverADamagedRegisterSaysWhatItDid)
{
    AddGroup("A");
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    for (int i = 0; i < 100; ++i)
        AddGroup("B");
    const fs::path pristine = folder_->Path() / "pristine.dll";
    fs::copy_file("Data.dll", pristine);

    // Replace mode, then merge mode.
    for (const int radio : {1201, 1200}) {
        SCOPED_TRACE(radio);
        fs::copy_file(pristine, "Data.dll", fs::copy_options::overwrite_existing);
        damage::OverwritePage("Data.dll");
        const std::string damaged = ReadBytes("Data.dll");
        Scripted<CDlgRestore> dlg;
        int restored = 0;
        QObject::connect(&dlg, &CDlgRestore::restored, [&restored] { ++restored; });
        ui::FindControl<QRadioButton>(&dlg, radio)->click();
        dlg.path = QStringLiteral("Backup.zip");
        const int result = ClickStart(dlg).result;

        Shown outcome = Message(61301, 57344, base::MbIconError);
        // Finds files in the current folder whose names start with Data.dll.damaged-.
        const std::vector<std::string> kept = damage::NamesStartingWith(".", "Data.dll.damaged-");
        // Replace succeeds and keeps the damaged file byte for byte under the name found; the
        // message names its full path and adds string 61305.
        if (radio == 1201) {
            EXPECT_EQ(result, QDialog::Accepted);
            ASSERT_EQ(kept.size(), 1u);
            // The settings of the damaged file could be read: they are kept.
            outcome = Message(61300, (folder_->Path() / kept[0]).string(), 61263, base::MbIconInformation);
            outcome.text += "\r\n\r\n" + res::LoadString(61305);
            EXPECT_TRUE(ReadBytes(kept[0]) == damaged);
            EXPECT_EQ(GroupNames(), std::vector<std::string>{"A"});
            EXPECT_EQ(restored, 1);
            // Removed so the merge pass finds no kept file left over from this one.
            fs::remove(kept[0]);
        } else {
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_TRUE(kept.empty());
            EXPECT_TRUE(ReadBytes("Data.dll") == damaged);
            EXPECT_EQ(restored, 0);
        }
        // Both modes ask the usual question before the outcome.
        EXPECT_EQ(TakeMessages(), (std::vector<Shown>{Message(61246, 61259, base::MbYesNo | base::MbIconQuestion), outcome}));
    }
}

// The register is gone and the journal of a write killed half-way is left
// beside it: the restore says where that journal went, and that the settings
// are the backup's.
TEST_F(BackupDialogTest, RestoreOverAMissingRegisterSaysWhereItsJournalWent)
{
    AddGroup("A");
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    for (int i = 0; i < 100; ++i)
        AddGroup("B");
    ASSERT_TRUE(damage::LeaveHotJournal("Data.dll"));
    // Moving the register away leaves only its journal beside the missing Data.dll.
    fs::rename("Data.dll", "moved-away.dll");

    Scripted<CDlgRestore> dlg;
    ui::FindControl<QRadioButton>(&dlg, 1201)->click();
    dlg.path = QStringLiteral("Backup.zip");
    EXPECT_EQ(ClickStart(dlg).result, QDialog::Accepted);
    const std::vector<std::string> kept = damage::NamesStartingWith(".", "Data.dll.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].substr(kept[0].size() - 8), "-journal");
    Shown outcome = Message(61247, 61263, base::MbIconInformation);
    // Three parts joined by blank lines; the second Message call is used only for its text, so its
    // caption and flags are 0.
    outcome.text += "\r\n\r\n" + Message(61304, (folder_->Path() / kept[0]).string(), 0, 0).text + "\r\n\r\n" +
                    res::LoadString(61306);
    EXPECT_EQ(TakeMessages(), (std::vector<Shown>{Message(61246, 61259, base::MbYesNo | base::MbIconQuestion), outcome}));
    // The journal is no longer at its old name beside the restored register.
    EXPECT_FALSE(fs::exists("Data.dll-journal"));
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"A"});
}

// Backing up a damaged register refuses, says so, and leaves the earlier archive as it was.
TEST_F(BackupDialogTest, BackupOfADamagedRegisterKeepsTheEarlierArchive)
{
    for (int i = 0; i < 100; ++i)
        AddGroup("A");
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    const std::string archive = ReadBytes("Backup.zip");
    damage::OverwritePage("Data.dll");

    Scripted<CDlgBackup> dlg;
    dlg.path = QStringLiteral("Backup.zip");
    EXPECT_EQ(ClickStart(dlg).result, QDialog::Rejected);
    EXPECT_EQ(TakeMessages(), (std::vector<Shown>{Message(61302, 57344, base::MbIconError)}));
    // The earlier archive is byte-for-byte unchanged.
    EXPECT_TRUE(ReadBytes("Backup.zip") == archive);
}

// A register the configured password does not open is not called damaged:
// a replace-restore over it asks first, naming the file it will be kept as,
// and keeps it there; a merge and a backup refuse and say why.
TEST_F(BackupDialogTest, ARegisterThePasswordDoesNotOpenIsReplacedOnlyAfterAskingWhereItGoes)
{
    AddGroup("A");
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    const std::string archive = ReadBytes("Backup.zip");
    AddGroup("B");
    damage::OtherPassword("Data.dll");
    const std::string before = ReadBytes("Data.dll");
    // Every message about this register starts with this sentence and a line break.
    const std::string unopenable = db::Error::Sentence(db::Error::Kind::Unopenable) + "\r\n";
    const unsigned question = base::MbYesNo | base::MbIconQuestion;

    Scripted<CDlgBackup> backup;
    backup.path = QStringLiteral("Backup.zip");
    EXPECT_EQ(ClickStart(backup).result, QDialog::Rejected);
    EXPECT_EQ(TakeMessages(),
              (std::vector<Shown>{{unopenable + res::LoadString(61321), "エラー", base::MbIconError}}));
    EXPECT_TRUE(ReadBytes("Backup.zip") == archive);

    // Merge: asked as always, then refused.
    {
        Scripted<CDlgRestore> dlg;
        ui::FindControl<QRadioButton>(&dlg, 1200)->click();
        dlg.path = QStringLiteral("Backup.zip");
        EXPECT_EQ(ClickStart(dlg).result, QDialog::Rejected);
        EXPECT_EQ(TakeMessages(), (std::vector<Shown>{Message(61246, 61259, question),
                                                      {unopenable + res::LoadString(61322), "エラー", base::MbIconError}}));
    }
    // Replace: No, then Yes to the question that names where the register goes.
    for (const int answer : {base::IdNo, base::IdYes}) {
        SCOPED_TRACE(answer);
        base::SetRecordedAnswer(answer);
        Scripted<CDlgRestore> dlg;
        int restored = 0;
        QObject::connect(&dlg, &CDlgRestore::restored, [&restored] { ++restored; });
        ui::FindControl<QRadioButton>(&dlg, 1201)->click();
        dlg.path = QStringLiteral("Backup.zip");
        const int result = ClickStart(dlg).result;
        const std::vector<Shown> shown = TakeMessages();
        ASSERT_FALSE(shown.empty());
        // rfind with position 0 matches only at the start, so this checks that the sentence is a
        // prefix.
        ASSERT_EQ(shown[0].text.rfind(unopenable, 0), 0u) << shown[0].text;
        const std::string rest = shown[0].text.substr(unopenable.size());
        // The kept name is Data.dll.unopened- followed by groups of eight and six digits; the
        // group captures the full path for the checks below.
        const std::regex asked("続行すると、バックアップの内容で置き換えます。現在のデータベースファイルは次の名前で残します:\r\n"
                               "(.*/Data\\.dll\\.unopened-\\d{8}-\\d{6})\r\n続行しますか\\?");
        std::smatch named;
        ASSERT_TRUE(std::regex_match(rest, named, asked)) << rest;
        EXPECT_EQ(shown[0].caption, res::LoadString(61259));
        EXPECT_EQ(shown[0].flags, question);
        const std::string keptAs = named[1];
        // The register would be kept beside itself in the data folder.
        EXPECT_EQ(fs::path(keptAs).parent_path(), folder_->Path());
        if (answer == base::IdNo) {
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_EQ(shown.size(), 1u);
            EXPECT_TRUE(ReadBytes("Data.dll") == before);
            // After No, no file named Data.dll.anything was left, so nothing was renamed.
            EXPECT_TRUE(damage::NamesStartingWith(".", "Data.dll.").empty());
            EXPECT_EQ(restored, 0);
        } else {
            EXPECT_EQ(result, QDialog::Accepted);
            Shown done = Message(61324, keptAs, 61263, base::MbIconInformation);
            done.text += "\r\n\r\n" + res::LoadString(61306); // the settings are the backup's
            // After Yes exactly two messages appear: the question, then the one naming where the
            // register was kept.
            EXPECT_EQ(shown, (std::vector<Shown>{shown[0], done}));
            EXPECT_TRUE(ReadBytes(keptAs) == before);
            EXPECT_EQ(GroupNames(), std::vector<std::string>{"A"});
            EXPECT_EQ(restored, 1);
        }
    }
    // Reset so later tests do not inherit the Yes answer.
    base::SetRecordedAnswer(0);
}

// A temporary folder that cannot be written is named as the cause, never the
// backup, which is sound.
TEST_F(BackupDialogTest, RestoreSaysWhenTheTemporaryFolderCannotBeWritten)
{
    AddGroup("A");
    ASSERT_TRUE(BackupDatabaseZip("Backup.zip"));
    const std::string database = ReadBytes("Data.dll");
    ::setenv("TMPDIR", "/proc", 1); // a folder no one may make folders in
    Scripted<CDlgRestore> dlg;
    ui::FindControl<QRadioButton>(&dlg, 1201)->click();
    dlg.path = QStringLiteral("Backup.zip");
    EXPECT_EQ(ClickStart(dlg).result, QDialog::Rejected);
    // The message names /proc itself as the cause, and the register below is unchanged.
    EXPECT_EQ(TakeMessages(), (std::vector<Shown>{Message(61303, "/proc", 57344, base::MbIconError)}));
    EXPECT_TRUE(ReadBytes("Data.dll") == database);
}

} // namespace
