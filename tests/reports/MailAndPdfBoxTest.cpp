/*
 * Tests four report dialogs and helpers. The wait box ignores keys, close and reject, and closes
 * only from its timer, which a worker thread may post. The PDF dialog writes a file for a known
 * measurement and rejects with a message for an unknown one. MailtoUrl builds an address in which
 * neither the recipient nor the subject can add fields. GetAttach prepares a measurement's report
 * values, offers a save dialog for the PDF, and then opens the mail address even when the PDF is
 * cancelled or fails. The MailHandOff fixture replaces the address opener with a recorder and
 * drives the modal dialogs through AnswerDialogs.
 */
#include "app/reports/CGenPdfDlg.h"
#include "app/reports/CWaitBox.h"
#include "app/reports/GetAttach.h"
#include "platform/base/SaveGuard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/OpenAddress.h"
#include "tests/reports/FileSizeLimit.h"
#include "tests/reports/PagesSupport.h"
#include "tests/shell/ZipTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Exposes PostTimer and records which timer id fired and on which thread, then accepts, so the
// test can see that only the timer closed the box.
class TestBox : public CWaitBox {
public:
    using CWaitBox::PostTimer;
    int fired = 0;
    QThread* thread = nullptr;

protected:
    void OnTimer(int id) override
    {
        fired = id;
        thread = QThread::currentThread();
        // done ends the modal box with Accepted, which result() reports afterwards.
        done(QDialog::Accepted);
    }
};

TEST(WaitBox, OnlyItsTimerClosesIt)
{
    PagesFolder folder;
    TestBox box;
    box.open();
    ASSERT_TRUE(box.isVisible());
    EXPECT_EQ(ui::FindControl<QLabel>(&box, CWaitBox::kTextId)->text(), QStringLiteral("処理中です。お待ちください...."));
    // Escape, Return and Enter would close a plain QDialog; here none of them may.
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&box, &press);
    }
    box.close();
    box.reject();
    // Neither close() nor reject() hid the box.
    EXPECT_TRUE(box.isVisible());

    // A worker's timer fires on the window's thread.
    std::thread worker([&] { box.PostTimer(100, 10); });
    // After join the post has been made, but the timer only runs once WaitUntil processes the
    // window thread's events.
    worker.join();
    ASSERT_TRUE(WaitUntil([&] { return box.fired != 0; }));
    EXPECT_EQ(box.fired, 100);
    // The handler ran on the application's thread, not on the worker.
    EXPECT_EQ(box.thread, QApplication::instance()->thread());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(GenPdfBox, WritesThePdfOrRefusesAnUnknownMeasurement)
{
    PagesFolder folder;
    ASSERT_TRUE(folder.Ready());
    // Measure adds an examinee and runs report generation, so the PDF has data.
    const int meas = folder.Measure();

    CGenPdfDlg box;
    box.m_nMeasID = meas;
    box.m_strPath = (folder.Path() / "out.pdf").string();
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_TRUE(box.Generated());
    // The file starts with the PDF signature.
    EXPECT_EQ(ziptest::ReadBytes(folder.Path() / "out.pdf").substr(0, 5), "%PDF-");
    EXPECT_TRUE(PagesFolder::Messages().empty());

    CGenPdfDlg unknown;
    // No measurement has this id.
    unknown.m_nMeasID = meas + 100;
    unknown.m_strPath = (folder.Path() / "none.pdf").string();
    EXPECT_EQ(unknown.exec(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(folder.Path() / "none.pdf"));
    // The failure shows exactly one message and creates no file.
    EXPECT_EQ(PagesFolder::Messages(), std::vector<std::string>{"System Error"});
}

TEST(MailtoUrl, AddressAndSubjectAreEscaped)
{
    const struct {
        const char* address;
        const char* subject;
        const char* url;
    } cases[] = {
        {"taro@example.jp", "Tolvaro", "mailto:taro@example.jp?subject=Tolvaro"},
        {"", "Tolvaro", "mailto:?subject=Tolvaro"},
        // Nothing in the address can add recipients or fields.
        {"a@b.jp?cc=x@y.jp&body=hi", "Tolvaro", "mailto:a@b.jp%3Fcc%3Dx@y.jp%26body%3Dhi?subject=Tolvaro"},
        {"a b@c.jp", "x&bcc=y z", "mailto:a%20b@c.jp?subject=x%26bcc%3Dy%20z"},
        {"taro@example.jp", "報告 100%", "mailto:taro@example.jp?subject=%E5%A0%B1%E5%91%8A%20100%25"},
    };
    // Percent-encoding ?, =, &, spaces, % and non-ASCII bytes keeps an address from adding query
    // fields or recipients.
    for (const auto& c : cases) {
        const QUrl url = GetAttach::MailtoUrl(c.address, c.subject);
        EXPECT_TRUE(url.isValid()) << c.address;
        EXPECT_EQ(url.toEncoded().toStdString(), c.url) << c.address;
    }
}

// The fixture records each address GetAttach opens instead of starting a mail program.
class MailHandOff : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Ready());
        // The opener records the encoded address and reports success.
        ui::SetAddressOpener([this](const QUrl& url) {
            opened << url.toEncoded();
            return true;
        });
    }
    // Restores the default opener so later tests do not record into a destroyed fixture.
    void TearDown() override { ui::SetAddressOpener({}); }

    // A woman measured but never reported: her values do not exist yet.
    int Measurement(const char* email)
    {
        DataFolder::Examinee woman;
        woman.male = false;
        const int examer = folder.AddExaminee(woman);
        // Without an email, the examinee's address stays as added, which yields a mailto with no
        // recipient.
        if (email)
            folder.Execute("update Examer set Email=? where ExamerID=?",
                           {db::Variant::Text(email), db::Variant::Integer(examer)});
        return folder.AddMeasurement(examer, NoonOf(2025, 6, 15));
    }

    // Runs GetAttach modally while AnswerDialogs applies the answers in order and rejects any
    // dialog left without one; dialogs receives the class names seen.
    int Mail(int meas, const std::vector<DialogAnswer>& answers, QStringList* dialogs = nullptr)
    {
        int result = -1;
        GetAttach box;
        box.m_nMeasID = meas;
        const QStringList seen = AnswerDialogs([&] { result = box.exec(); }, answers);
        if (dialogs)
            *dialogs = seen;
        return result;
    }

    PagesFolder folder;
    QList<QByteArray> opened;
};

TEST_F(MailHandOff, PreparesTheValuesThenOpensTheMailEvenWithoutAPdf)
{
    const int meas = Measurement("hanako@example.jp");
    QStringList dialogs;
    // With no answers, the save dialog is rejected, yet the hand-off still ends Accepted.
    EXPECT_EQ(Mail(meas, {}, &dialogs), QDialog::Accepted); // the save dialog is cancelled
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("FileDialog")});
    EXPECT_EQ(opened, QList<QByteArray>{"mailto:hanako@example.jp?subject=Tolvaro"});

    // Values of the reports she gets, not of the others; summary rows rebuilt;
    // the pages of single reports written, the overall files not.
    const auto id = std::vector<db::Variant>{db::Variant::Integer(meas)};
    EXPECT_EQ(folder.Rows("select MeasID from ReportValue01 where MeasID=?", id).size(), 1u);
    EXPECT_EQ(folder.Rows("select MeasID from ReportValue16 where MeasID=?", id).size(), 0u);
    EXPECT_FALSE(folder.Rows("select MeasID from ReportValueAll where MeasID=?", id).empty());
    EXPECT_TRUE(fs::exists("Temp/Result01.htm"));
    EXPECT_TRUE(fs::exists("Temp/Result99.htm"));
    EXPECT_FALSE(fs::exists("Temp/Result16.htm"));
    EXPECT_FALSE(fs::exists("Temp/ResultAll.htm"));
    EXPECT_FALSE(fs::exists("Temp/ResultOne.htm"));
    EXPECT_TRUE(PagesFolder::Messages().empty());
}

TEST_F(MailHandOff, WithoutAMailProgramTheAddressIsShownInstead)
{
    // Replaces the opener from SetUp with one that reports failure.
    ui::SetAddressOpener([this](const QUrl& url) {
        opened << url.toEncoded();
        return false; // the desktop has no mail program
    });
    const int meas = Measurement("hanako@example.jp");
    EXPECT_EQ(Mail(meas, {}), QDialog::Accepted);
    EXPECT_EQ(opened, QList<QByteArray>{"mailto:hanako@example.jp?subject=Tolvaro"});
    const std::vector<std::string> shown = PagesFolder::Messages();
    ASSERT_EQ(shown.size(), 1u);
    // The address follows a blank line in the message, so the user can copy it by hand.
    EXPECT_NE(shown[0].find("\r\n\r\nmailto:hanako@example.jp?subject=Tolvaro"), std::string::npos) << shown[0];
}

TEST_F(MailHandOff, SavesThePdfWhereChosenAndMailsWithoutAnAddress)
{
    const int meas = Measurement(nullptr);
    QString title;
    // The chosen name has no extension; the PDF is written as mail.pdf.
    EXPECT_EQ(Mail(meas, {ChooseFile(QString::fromStdString((folder.Path() / "mail").string()), &title)}),
              QDialog::Accepted);
    EXPECT_EQ(title, QStringLiteral("レポートの保存先"));
    EXPECT_EQ(ziptest::ReadBytes(folder.Path() / "mail.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(opened, QList<QByteArray>{"mailto:?subject=Tolvaro"});
    EXPECT_TRUE(PagesFolder::Messages().empty());
}

// The operator has been told that the PDF failed; the mail opens all the same.
TEST_F(MailHandOff, APdfThatCouldNotBeWrittenIsShownAndTheMailStillOpens)
{
    struct Case {
        const char* name;
        std::string chosen; // without ".pdf"
        bool diskFull;
        std::string message;
    };
    const Case cases[] = {
        {"the disk is full", (folder.Path() / "mail").string(), true, "PDFファイルを書き込めませんでした。"},
        // A link to the register's own file.
        {"the target is refused", (folder.Path() / "link").string(), false, ""},
    };
    // The second case chooses "link", whose .pdf is a symbolic link to the protected file, so the
    // save is refused.
    base::ProtectFromSaves("Data.dll");
    fs::create_symlink(fs::absolute("Data.dll"), folder.Path() / "link.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        const int meas = Measurement("hanako@example.jp");
        // The disk fills up only once the values are stored and the file is chosen.
        std::optional<FileSizeLimit> full;
        const DialogAnswer choose = ChooseFile(QString::fromStdString(c.chosen));
        // The limit is set inside the answer, after the values were stored, so only the PDF write
        // meets it.
        EXPECT_EQ(Mail(meas, {[&](QWidget* dialog) {
                       if (c.diskFull)
                           full.emplace(1024);
                       choose(dialog);
                   }}),
                  QDialog::Accepted);
        // Lifts the limit before reading messages and before the next case stores values.
        full.reset();
        const std::vector<std::string> shown = PagesFolder::Messages();
        ASSERT_EQ(shown.size(), 1u);
        // For the refused link, only the number of messages is checked, not their text.
        if (!c.message.empty()) {
            EXPECT_EQ(shown[0], c.message);
        }
        EXPECT_EQ(opened, QList<QByteArray>{"mailto:hanako@example.jp?subject=Tolvaro"});
    }
    // The full disk leaves no partial PDF behind.
    EXPECT_FALSE(fs::exists(folder.Path() / "mail.pdf"));
}

TEST_F(MailHandOff, AFailedPreparationEndsWithoutDialogOrMail)
{
    const int meas = Measurement("hanako@example.jp");
    QStringList dialogs;
    // Preparation fails for an unknown id, so neither the save dialog nor the mail opens.
    EXPECT_EQ(Mail(meas + 100, {}, &dialogs), QDialog::Rejected);
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
