/*
 * Drives the measuring page end to end against the simulated detector. Each test presses Start
 * through the hint dialog, lets the page's worker read scripted palm contacts, then checks the
 * detector reports written, the counted ticks, the level bar, the picture and the enabled buttons.
 * A CMainFrame is built around the page so that Save, Close and the keys can hand back to the list
 * page and the command bar. SpyPage records the IDs it is given for reporting, and the database is
 * reached as Data.dll through the fixture's DataFolder.
 */
#include "app/measure/CChildTest.h"

#include "app/measure/CHorLight.h"
#include "app/measure/CTestTip.h"
#include "app/measure/TickSound.h"
#include "app/shell/CAdoDatabase.h"
#include "app/shell/CBtnIcon.h"
#include "app/shell/CMainFrame.h"
#include "platform/base/Clock.h"
#include "platform/base/Lcg.h"
#include "platform/base/StringTable.h"
#include "platform/hid/simulated/SimulatedDetector.h"
#include "platform/ui/Controls.h"
#include "tests/platform/WebTestSupport.h"
#include "tests/shell/DataFolder.h"
#include "tests/shell/ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using Report = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// How long a test waits for the scan before it fails: a whole scan with the
// simulated detector takes a fraction of a second.
constexpr auto kWaitLimit = 5s;

// Builds a 32-byte report that is zero except at the given index/value pairs, e.g. Bytes({{1, 1}})
// is 1 at index 1 and zero at the other 31; indexes must be below 32.
Report Bytes(std::initializer_list<std::pair<int, std::uint8_t>> set)
{
    Report r(32, 0);
    for (const auto& [index, value] : set)
        r[static_cast<std::size_t>(index)] = value;
    return r;
}

// Expected byte 6 of a cycle's blink report, flipping every 8 cycles: cycles 0 to 7 give 0x80, 8
// to 15 give 0x00, 16 to 23 give 0x80 again.
std::uint8_t Blink(int cycle)
{
    return (cycle / 8) % 2 == 0 ? 0x80 : 0x00;
}

// Replaces the page's tick sound with a counter: each Play adds one to the int it was given, which
// must outlive this object.
class CountingSound : public TickSound {
public:
    explicit CountingSound(int& plays) : plays_(plays) {}
    void Play() override { ++plays_; }

private:
    int& plays_;
};

// The scan page on its own, with the frame around for the list page and the
// command bar; it notes what it hands over for reporting instead of reporting.
class SpyPage : public CChildTest {
public:
    std::vector<int> reported;

protected:
    // A successful save leaves its measurement ID here; the failure tests expect it to stay empty.
    void ReportSaved(int measId) override { reported.push_back(measId); }
};

class ScanPage : public ::testing::Test {
protected:
    // The simulator is reset before frame and page exist, the counting sound and a zero poll
    // interval go in before any scan, and messages recorded while building are taken away so each
    // test sees only its own.
    void SetUp() override
    {
        WebApp(); // the frame holds web views: one application for the whole binary
        hid::sim::Reset();
        frame_ = std::make_unique<CMainFrame>();
        page_ = std::make_unique<SpyPage>();
        page_->SetTickSound(std::make_unique<CountingSound>(ticks_));
        page_->SetPollInterval(0ms);
        // Height and weight are stored as text; the save test expects exactly these strings back,
        // "62.0" included.
        examerId_ = AddExaminee("170.5", "62.0");
        page_->SetExamer(examerId_);
        base::TakeRecordedMessages();
    }
    void TearDown() override
    {
        // Destroyed in reverse order of creation; destroying the page also stops a scan still
        // running, as DestroyingThePageStopsTheScan checks.
        page_.reset();
        frame_.reset();
        base::SetFixedClock(0);
        hid::sim::Reset();
    }

    // Adds a group, then an examinee in it, taking each new ID from @@IDENTITY on the same
    // connection, and returns the examinee's ID; EXPECT is used because ASSERT cannot return from
    // a function that returns a value.
    static int AddExaminee(const char* height, const char* weight)
    {
        CAdoDatabase db;
        EXPECT_TRUE(db.Open("Data.dll"));
        EXPECT_TRUE(db.Execute("insert into GroupList(Name,Description) values('健診','')"));
        EXPECT_TRUE(db.OpenRecordset("select @@IDENTITY"));
        const auto group = db.m_pRecordset->GetCollect(0);
        EXPECT_TRUE(db.Execute("insert into Examer(GroupID,Name,Sex,Height,Weight) values(?,'山田 太郎',1,?,?)",
                               {group, db::Variant::Text(height), db::Variant::Text(weight)}));
        EXPECT_TRUE(db.OpenRecordset("select @@IDENTITY"));
        return static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
    }

    // Counts all MeasData rows through a new connection, so only what has been stored is seen.
    static int MeasRows()
    {
        CAdoDatabase db;
        EXPECT_TRUE(db.Open("Data.dll"));
        EXPECT_TRUE(db.OpenRecordset("select count(*) from MeasData"));
        return static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
    }

    // Presses Start and answers the hint dialog with its scan or cancel button.
    void Start(bool scan = true)
    {
        // Registered before the click because the hint dialog runs modally inside click() and
        // would block the test otherwise.
        WhenModal([scan](QDialog* dialog) {
            EXPECT_NE(qobject_cast<CTestTip*>(dialog), nullptr);
            ui::FindControl<QPushButton>(dialog, scan ? 1 : 2)->click();
        });
        page_->m_btnStart->click();
    }

    // Lets the page's GUI thread run until `done` holds; a fatal failure after
    // a few seconds (callers wrap it in ASSERT_NO_FATAL_FAILURE).
    template <typename Pred>
    static void WaitFor(Pred done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
            QCoreApplication::processEvents();
            // The 1 ms sleep keeps the loop from spinning while the worker runs; the last
            // processEvents delivers what was posted just before done turned true.
            std::this_thread::sleep_for(1ms);
        }
        QCoreApplication::processEvents();
    }

    // Waits until the worker has gone past `readings` reads, so that all it
    // posted for them has been shown.
    void WaitForReads(int readings)
    {
        // With readings 10 this waits for 12 reads, so the worker has read past the scripted
        // readings before WaitFor's last processEvents.
        WaitFor([&] { return hid::sim::ReadCount() >= readings + 2; });
    }

    // Waits for the scan to end by itself, its worker too.
    void RunToEnd()
    {
        // IsRunning only tells the page's state; WaitForWorker then makes sure the thread itself
        // has ended, and processEvents delivers what it posted on the way out.
        ASSERT_NO_FATAL_FAILURE(WaitFor([&] { return !page_->IsRunning(); })) << "the scan kept running";
        ASSERT_TRUE(page_->WaitForWorker(kWaitLimit)) << "the worker kept running";
        QCoreApplication::processEvents();
    }

    // Enabled buttons, in the order Start, Cancel, Save, Close.
    std::string Buttons() const
    {
        // "1001" means Start and Close enabled, Cancel and Save disabled: the idle page.
        std::string out;
        for (CBtnIcon* b : {page_->m_btnStart, page_->m_btnCancel, page_->m_btnSave, page_->m_btnClose})
            out += b->isEnabled() ? '1' : '0';
        return out;
    }

    bool Animating() const
    {
        // Both movies must run; one running alone counts as not animating.
        return page_->m_animation1->movie()->state() == QMovie::Running &&
               page_->m_animation2->movie()->state() == QMovie::Running;
    }

    // The scan page as the Test command leaves it: shown, command bar disabled.
    void AsAfterTheTestCommand()
    {
        // From here, leaving the page must show the list page and enable the command bar again,
        // which the Save, Close and Esc tests check.
        frame_->m_wndView.HideAllPages();
        frame_->m_wndBarBtns.setEnabled(false);
        page_->show();
    }

    DataFolder folder_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<SpyPage> page_;
    int ticks_ = 0;
    int examerId_ = 0;
};

TEST_F(ScanPage, AWholeScanReadsSixHundredAndOneContactsAndOffersToSave)
{
    // Idle offers Start and Close; scanning offers only Cancel ("0100"); after the end only Save
    // ("0010").
    EXPECT_EQ(Buttons(), "1001");
    Start();
    EXPECT_EQ(Buttons(), "0100");
    EXPECT_TRUE(Animating());
    ASSERT_NO_FATAL_FAILURE(RunToEnd());

    // One read per cycle 0 to 600 and two writes per cycle: the blink report at index 2 × cycle,
    // the progress report right after it.
    EXPECT_EQ(hid::sim::ReadCount(), 601);
    const auto writes = hid::sim::TakeWrites();
    ASSERT_EQ(writes.size(), 1202u);
    // The first cycle: the blink report, then the first contact's progress.
    EXPECT_EQ(writes[0], Bytes({{1, 1}, {3, 3}, {6, 0x80}}));
    EXPECT_EQ(writes[1], Bytes({{1, 1}, {2, 0x80}, {3, 3}, {6, 0x80}}));
    // The last cycle (600): the blink report still shows reading 599, then 60 seconds.
    EXPECT_EQ(writes[1200], Bytes({{1, 1}, {2, 0xFC}, {3, 3}, {4, 9}, {5, 5}, {6, 0x00}}));
    EXPECT_EQ(writes[1201], Bytes({{1, 1}, {2, 0x80}, {3, 3}, {4, 0}, {5, 6}, {6, 0x00}}));
    // E.g. cycle 600 is writes[1200] with Blink(600) = 0x00, as 600 / 8 = 75 is odd.
    for (int cycle = 0; cycle < 601; ++cycle)
        ASSERT_EQ(writes[static_cast<std::size_t>(2 * cycle)][6], Blink(cycle)) << "cycle " << cycle;

    // One tick per 10 readings after the first: (601 − 1) / 10 = 60; the bar ends with all 41
    // segments lit.
    EXPECT_EQ(ticks_, 60);
    EXPECT_EQ(page_->m_level->LitCount(), 41);
    EXPECT_EQ(page_->PictureId(), 259);
    EXPECT_EQ(Buttons(), "0010");
    EXPECT_FALSE(Animating());
    // Exactly one recorded message: the completion hint.
    const auto shown = base::TakeRecordedMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "テストが完了しました。記録を保存してください。");
    EXPECT_EQ(shown[0].caption, "ヒント");
    EXPECT_EQ(shown[0].flags, base::MbIconInformation);
}

TEST_F(ScanPage, EachElapsedSecondTicksLightsTheBarAndTurnsThePicture)
{
    // A palm held for this many readings, then lifted: what the page shows then.
    struct Case {
        int readings;
        int ticks, lit, picture;
    } cases[] = {
        {10, 0, 0, 254},  {11, 1, 1, 254},  {31, 3, 3, 254},   {41, 4, 4, 255},   {211, 21, 21, 260},
        {221, 22, 22, 254}, {231, 23, 22, 254}, {241, 24, 23, 254}, {251, 25, 23, 255}, {591, 59, 40, 259},
    };
    // Ticks follow (readings − 1) / 10, e.g. 31 readings give 3; lit segments equal ticks up to
    // 22, then grow more slowly (231 readings give 23 ticks but 22 segments, 591 give 40), and
    // segment c.lit, counted from 1, is the one checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readings);
        // Each case resets the simulator and the tick count and ends with Cancel, so the next
        // starts from an idle page.
        hid::sim::Reset();
        std::vector<std::uint8_t> script(static_cast<std::size_t>(c.readings), hid::sim::kPalmHeld);
        script.push_back(hid::sim::kNoPalm);
        hid::sim::SetContactScript(script);
        ticks_ = 0;
        Start();
        ASSERT_NO_FATAL_FAILURE(WaitForReads(c.readings));
        EXPECT_EQ(ticks_, c.ticks);
        EXPECT_EQ(page_->m_level->LitCount(), c.lit);
        EXPECT_TRUE(c.lit == 0 || page_->m_level->IsLit(c.lit));
        EXPECT_EQ(page_->PictureId(), c.picture);
        // Whichever picture is shown, it keeps its 200 × 240 size.
        EXPECT_EQ(page_->m_picture->pixmap().size(), QSize(200, 240));
        EXPECT_TRUE(page_->IsRunning());
        page_->m_btnCancel->click();
    }
}

TEST_F(ScanPage, LiftingThePalmPausesTheCountButNotTheBlink)
{
    // 150 readings, 40 cycles without contact, then the palm again until the end.
    std::vector<std::uint8_t> script(150, hid::sim::kPalmHeld);
    script.insert(script.end(), 40, hid::sim::kNoPalm);
    script.push_back(hid::sim::kPalmHeld);
    hid::sim::SetContactScript(script);
    Start();
    ASSERT_NO_FATAL_FAILURE(RunToEnd());

    // The 40 no-palm cycles add 40 reads to 601 and one write each: 1202 + 40 = 1242.
    EXPECT_EQ(hid::sim::ReadCount(), 641);
    const auto writes = hid::sim::TakeWrites();
    // Cycles 0 to 149 take writes 0 to 299, so cycle c from 150 to 189 writes at c + 150, and
    // cycle 190 writes twice again at 340 and 341.
    ASSERT_EQ(writes.size(), 1242u);
    // Cycles 150 to 189 write once each and keep reading 149's LEDs and digits.
    for (int cycle = 150; cycle < 190; ++cycle)
        ASSERT_EQ(writes[static_cast<std::size_t>(cycle + 150)],
                  Bytes({{1, 1}, {2, 0xFC}, {3, 3}, {4, 4}, {5, 1}, {6, Blink(cycle)}}))
            << "cycle " << cycle;
    // Cycle 190 counts on from reading 150.
    EXPECT_EQ(writes[341], Bytes({{1, 1}, {2, 0x80}, {3, 3}, {4, 5}, {5, 1}, {6, Blink(190)}}));
    // The pause adds cycles but no ticks: still 60 ticks, 41 segments and one message.
    EXPECT_EQ(ticks_, 60);
    EXPECT_EQ(page_->m_level->LitCount(), 41);
    EXPECT_EQ(base::TakeRecordedMessages().size(), 1u);
}

TEST_F(ScanPage, CancelReturnsToIdleAndTheNextScanStartsFromZero)
{
    std::vector<std::uint8_t> script(250, hid::sim::kPalmHeld);
    script.push_back(hid::sim::kNoPalm);
    hid::sim::SetContactScript(script);
    Start();
    ASSERT_NO_FATAL_FAILURE(WaitForReads(250));
    ASSERT_EQ(page_->m_level->LitCount(), 23);
    // Emptying the write log here leaves afterCancel only what comes from Cancel on.
    hid::sim::TakeWrites();

    page_->m_btnCancel->click();
    EXPECT_FALSE(page_->IsRunning());
    EXPECT_EQ(Buttons(), "1001");
    EXPECT_EQ(page_->m_level->LitCount(), 0);
    EXPECT_EQ(page_->PictureId(), 254);
    EXPECT_FALSE(Animating());
    // The worker has stopped; the probe sent the start report last.
    const int reads = hid::sim::ReadCount();
    const auto afterCancel = hid::sim::TakeWrites();
    ASSERT_FALSE(afterCancel.empty());
    EXPECT_EQ(afterCancel.back(), Bytes({{1, 1}, {3, 3}}));
    // Delivers anything the cancelled scan had posted; neither the read count nor the bar may
    // change.
    QCoreApplication::processEvents();
    EXPECT_EQ(hid::sim::ReadCount(), reads);
    EXPECT_EQ(page_->m_level->LitCount(), 0); // nothing the old scan posted shows up late

    // Reset so reads and writes count from zero and the second scan can be compared with a fresh
    // first one.
    hid::sim::Reset();
    ticks_ = 0;
    Start();
    ASSERT_NO_FATAL_FAILURE(RunToEnd());
    EXPECT_EQ(hid::sim::ReadCount(), 601);
    const auto writes = hid::sim::TakeWrites();
    ASSERT_EQ(writes.size(), 1202u);
    EXPECT_EQ(writes[1], Bytes({{1, 1}, {2, 0x80}, {3, 3}, {6, 0x80}}));
    EXPECT_EQ(ticks_, 60);
}

TEST_F(ScanPage, DecliningTheHintStartsNothing)
{
    // The hint dialog's button 2 is chosen; the 20 ms sleep gives a worker, had one started, time
    // to read.
    Start(false);
    EXPECT_FALSE(page_->IsRunning());
    EXPECT_EQ(Buttons(), "1001");
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(hid::sim::ReadCount(), 0);
}

TEST_F(ScanPage, DestroyingThePageStopsTheScan)
{
    // A script of one no-palm entry; the worker still goes on reading, as WaitForReads(5) shows.
    hid::sim::SetContactScript({hid::sim::kNoPalm});
    Start();
    ASSERT_NO_FATAL_FAILURE(WaitForReads(5));
    // The read count taken right after destruction must not grow over the next 20 ms.
    page_.reset();
    const int reads = hid::sim::ReadCount();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(hid::sim::ReadCount(), reads);
}

TEST_F(ScanPage, SaveStoresTheMeasurementAndReportsIt)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(RunToEnd());
    base::TakeRecordedMessages();
    hid::sim::TakeWrites();
    AsAfterTheTestCommand();
    const std::time_t savedAt = 1717200000; // a whole second
    // The fixed clock makes MeasDate and the generator's seed known to the test.
    base::SetFixedClock(savedAt);
    page_->m_btnSave->click();

    CAdoDatabase db;
    ASSERT_TRUE(db.Open("Data.dll"));
    ASSERT_TRUE(db.OpenRecordset("select * from MeasData where ExamerID=?", {db::Variant::Integer(examerId_)}));
    ASSERT_FALSE(db.m_pRecordset->IsEOF());
    const db::Recordset& row = *db.m_pRecordset;
    EXPECT_EQ(row.GetCollect("MeasDate").ToOleDate(), db::OleDateFromTime(savedAt));
    EXPECT_EQ(row.GetCollect("Height").ToString(), "170.5");
    EXPECT_EQ(row.GetCollect("Weight").ToString(), "62.0");
    // MeasValue holds numbers each followed by '-'; getline stops at the last '-', so the split
    // gives 128 items and no empty one.
    const std::string values = row.GetCollect("MeasValue").ToString();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), '-');
    std::vector<int> numbers;
    std::istringstream in(values);
    for (std::string item; std::getline(in, item, '-');)
        numbers.push_back(std::stoi(item));
    ASSERT_EQ(numbers.size(), 128u);
    for (int n : numbers)
        EXPECT_TRUE(n >= 0 && n < 300) << n;
    // The program's generator, seeded with the moment of saving.
    base::Lcg expected(static_cast<std::uint32_t>(savedAt));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(numbers[static_cast<std::size_t>(k)], expected.Next() % 300);
    // Reported once, with the ID of the row just stored; MoveNext then finds no second row for the
    // examinee.
    EXPECT_EQ(page_->reported, std::vector<int>{static_cast<int>(row.GetCollect("MeasID").ToInt())});
    db.m_pRecordset->MoveNext();
    EXPECT_TRUE(db.m_pRecordset->IsEOF());

    EXPECT_TRUE(base::TakeRecordedMessages().empty());
    // Saving writes exactly one report and shows no message before returning to the list page.
    EXPECT_EQ(hid::sim::TakeWrites(), std::vector<Report>{Bytes({{1, 1}})}); // the rest report
    EXPECT_EQ(frame_->m_wndView.VisiblePage(), &frame_->m_wndView.m_childList);
    EXPECT_TRUE(frame_->m_wndBarBtns.isEnabled());
    EXPECT_FALSE(page_->isVisible());

    // The next Test brings the page back idle, so a scan is saved once at most.
    page_->SetExamer(examerId_);
    EXPECT_EQ(Buttons(), "1001");
    EXPECT_EQ(page_->m_level->LitCount(), 0);
    EXPECT_EQ(page_->PictureId(), 254);
}

TEST_F(ScanPage, AFailedSaveGoesBackToTheListWithoutAReport)
{
    // rowsAdded counts rows breakIt inserts itself, so after the failed save the table must hold
    // exactly the rows before plus those.
    struct Case {
        const char* name;
        std::function<void(int& examer)> breakIt;
        bool errorShown;
        int rowsAdded; // by breakIt
    } cases[] = {
        {"examinee gone", [](int& examer) { examer += 1000; }, false, 0},
        {"database missing", [](int&) { std::filesystem::rename("Data.dll", "Data.moved"); }, true, 0},
        {"insert refused",
         [](int& examer) {
             // An earlier row of the examinee and a rule of one row per examinee.
             CAdoDatabase db;
             ASSERT_TRUE(db.Open("Data.dll"));
             ASSERT_TRUE(db.Execute("insert into MeasData(ExamerID,MeasValue) values(?,'1-')",
                                    {db::Variant::Integer(examer)}));
             ASSERT_TRUE(db.Execute("create unique index OneMeas on MeasData(ExamerID)"));
         },
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int examer = examerId_;
        // Counted before breakIt, since the missing-database case would keep MeasRows from opening
        // the file.
        const int rowsBefore = MeasRows() + c.rowsAdded;
        c.breakIt(examer);
        // Set on the field and saved through OnBnClickedSave directly, without a scan: Save is
        // disabled while idle, and click() on a disabled button does nothing.
        page_->m_nExamerID = examer;
        AsAfterTheTestCommand();
        base::TakeRecordedMessages();
        page_->OnBnClickedSave();

        const auto shown = base::TakeRecordedMessages();
        EXPECT_EQ(!shown.empty(), c.errorShown);
        // For the refused insert, the one message must carry the database's UNIQUE error text.
        if (std::string(c.name) == "insert refused") {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].text.find("UNIQUE"), std::string::npos) << shown[0].text;
        }
        EXPECT_TRUE(page_->reported.empty());
        EXPECT_EQ(frame_->m_wndView.VisiblePage(), &frame_->m_wndView.m_childList);
        EXPECT_TRUE(frame_->m_wndBarBtns.isEnabled());
        EXPECT_FALSE(page_->isVisible());
        // The file is put back before counting rows and before the next case opens it.
        if (std::filesystem::exists("Data.moved"))
            std::filesystem::rename("Data.moved", "Data.dll");
        EXPECT_EQ(MeasRows(), rowsBefore);
    }
}

TEST_F(ScanPage, CloseLeavesWithoutSavingAndRestsTheDetector)
{
    AsAfterTheTestCommand();
    page_->m_btnClose->click();
    EXPECT_EQ(hid::sim::TakeWrites(), std::vector<Report>{Bytes({{1, 1}})});
    EXPECT_EQ(frame_->m_wndView.VisiblePage(), &frame_->m_wndView.m_childList);
    EXPECT_TRUE(frame_->m_wndBarBtns.isEnabled());
    EXPECT_FALSE(page_->isVisible());
    EXPECT_EQ(MeasRows(), 0);
    EXPECT_TRUE(page_->reported.empty());
}

TEST_F(ScanPage, EnterStartsAndEscClosesEachOnlyWhileItsButtonIsEnabled)
{
    AsAfterTheTestCommand();
    // Any dialog a key opens by mistake is noted and closed.
    QStringList opened;
    // Started only after Start's hint dialog has been answered, so that expected dialog is not
    // counted.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    hid::sim::SetContactScript({hid::sim::kNoPalm});

    // The page takes the keys wherever its focus is: itself, or a button.
    WhenModal([](QDialog* dialog) { ui::FindControl<QPushButton>(dialog, 1)->click(); });
    // Return on the Start button starts the scan through the hint dialog, answered with its button
    // 1.
    QTest::keyClick(page_->m_btnStart, Qt::Key_Return);
    EXPECT_TRUE(page_->IsRunning());
    EXPECT_EQ(Buttons(), "0100");

    watch.start(10);
    QTest::keyClick(page_->m_btnCancel, Qt::Key_Return); // Start is off while scanning
    QTest::keyClick(page_->m_btnCancel, Qt::Key_Escape); // and so is Close
    // 50 ms lets the watch timer fire several times, catching any dialog the two keys opened.
    QTest::qWait(50);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
    EXPECT_TRUE(page_->IsRunning());
    EXPECT_TRUE(page_->isVisible());

    // After Cancel, Close is enabled again, so Esc on the page itself leaves it.
    page_->m_btnCancel->click();
    QTest::keyClick(page_.get(), Qt::Key_Escape);
    EXPECT_FALSE(page_->isVisible());
    EXPECT_EQ(frame_->m_wndView.VisiblePage(), &frame_->m_wndView.m_childList);
    EXPECT_TRUE(frame_->m_wndBarBtns.isEnabled());
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
}

TEST_F(ScanPage, ControlsSitAroundThePageCentre)
{
    page_->show();
    // The four 120 × 33 controls share the row y = 586, 195 apart: x = 430, 625, 820, 1015.
    page_->resize(1601, 701); // centre (800, 350)
    struct Case {
        int id;
        QRect where;
    } cases[] = {
        {1194, QRect(290, 106, 200, 200)}, {1195, QRect(1092, 354, 200, 120)}, {1091, QRect(1092, 106, 200, 240)},
        {1062, QRect(1092, 484, 207, 24)}, {1, QRect(430, 586, 120, 33)},      {1089, QRect(625, 586, 120, 33)},
        {1088, QRect(820, 586, 120, 33)},  {2, QRect(1015, 586, 120, 33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QWidget* control = ui::FindControl<QWidget>(page_.get(), c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.where);
    }
    EXPECT_EQ(page_->m_btnStart->font().pixelSize(), 22);
    EXPECT_EQ(page_->m_btnStart->text(), QStringLiteral("スタート"));
    EXPECT_EQ(page_->m_btnSave->text(), QStringLiteral("保 存"));
}

} // namespace
