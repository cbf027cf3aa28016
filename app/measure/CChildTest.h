#pragma once
#include <QFont>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class CBtnIcon;
class CHidDevice;
class CHorLight;
class QLabel;
class QMovie;
class TickSound;

// The scan page: Start asks the hint dialog, then a worker thread polls the
// detector until 601 contact readings are counted, while the page shows the
// elapsed seconds as pictures, a level bar and a tick; Save stores the
// measurement and hands over to the list page, which reports it.
//
// The worker never touches a widget: what it shows is posted to the GUI thread
// in order. At most one worker exists; Start, Cancel, Close, Save, SetExamer and
// the destructor stop it and wait for it before going on.
class CChildTest : public QWidget {
    Q_OBJECT
public:
    static constexpr int kReadings = 601;     // contact readings of a whole scan
    static constexpr int kReadingsPerSecond = 10;
    static constexpr int kFirstPicture = 254; // 254 to 260, a new one every 3 seconds
    static constexpr int kPictureCount = 7;
    static constexpr int kMeasValueCount = 128;
    static constexpr int kMeasValueRange = 300;

    explicit CChildTest(QWidget* parent = nullptr);
    ~CChildTest() override;

    // The examinee of the next scan; the command bar calls it before it shows the page.
    void SetExamer(int examerId);
    // Back to idle: empty bar, first picture, animations still, only Start and Close enabled.
    void StopTest();

    void OnBnClickedStart();
    void OnBnClickedCancelTest();
    void OnBnClickedSave();
    void OnBnClickedClose();

    // What the scan ticks with; by default the tick sound of the program's resources.
    void SetTickSound(std::unique_ptr<TickSound> sound);
    // The pause between two detector cycles (100 ms). Change it only while no scan runs.
    void SetPollInterval(std::chrono::milliseconds interval) { m_pollInterval = interval; }

    bool IsRunning() const { return m_bRunning; }
    // The bitmap id the picture shows.
    int PictureId() const { return m_nPictureId; }
    // Waits up to `limit` for the worker, if any, to end by itself (a lost
    // detector or a whole scan); it is not stopped. False when it still runs.
    // For tests.
    bool WaitForWorker(std::chrono::milliseconds limit);

    int m_nExamerID = 0;
    std::atomic<bool> m_bRunning{false};
    // Written by the worker while it runs; reset by Start before it begins.
    int m_nLastBeepSecond = 0;
    int m_nLastPictureSecond = 0;

    CBtnIcon* m_btnStart = nullptr;  // 1
    CBtnIcon* m_btnCancel = nullptr; // 1088
    CBtnIcon* m_btnSave = nullptr;   // 1089
    CBtnIcon* m_btnClose = nullptr;  // 2
    QLabel* m_picture = nullptr;     // 1091
    CHorLight* m_level = nullptr;    // 1062
    QLabel* m_animation1 = nullptr;  // 1194, GIF 148
    QLabel* m_animation2 = nullptr;  // 1195, GIF 149

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Enter is Start and Esc is Close, each only while its button is enabled.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Called on the GUI thread when a scan has counted all its readings.
    void OnTestFinished();
    // Hands the stored measurement to the list page, which reports it.
    virtual void ReportSaved(int measId);

private:
    void TestThreadProc(std::unique_ptr<CHidDevice> device, int scan);
    // Runs `show` on the GUI thread, unless the page has been reset since scan `scan` began.
    template <typename F>
    void Post(int scan, F show);
    void StopWorker();
    void ShowPicture(int bitmapId);
    void OnTick(int segment);
    void StartAnimations();
    void StopAnimations();
    // Back to the list page with the command bar enabled; this page hidden.
    void LeavePage();
    // Stores the scan: the new MeasID (0 when it cannot be read back), or
    // nothing when no row was stored.
    std::optional<int> StoreMeasurement();

    std::thread m_pTestThread;
    std::mutex m_waitMutex;
    std::condition_variable m_wake;
    std::chrono::milliseconds m_pollInterval{100};
    bool m_bWorkerEnded = true; // under m_waitMutex
    // Counts resets and starts (GUI thread only); what a worker posts for an
    // older scan is dropped.
    int m_nScan = 0;
    int m_nPictureId = kFirstPicture;
    QMovie* m_movie1 = nullptr;
    QMovie* m_movie2 = nullptr;
    QFont m_buttonFont;
    std::unique_ptr<TickSound> m_sound;
};
