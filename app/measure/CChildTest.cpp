#include "app/measure/CChildTest.h"

#include "app/measure/CHidDevice.h"
#include "app/measure/CHorLight.h"
#include "app/measure/CTestTip.h"
#include "app/measure/TickSound.h"
#include "app/shell/CAdoDatabase.h"
#include "app/shell/CBtnIcon.h"
#include "app/shell/CMainFrame.h"
#include "platform/base/Clock.h"
#include "platform/base/Lcg.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace {
constexpr int kIdsTestDone = 61238; // "テストが完了しました。記録を保存してください。"
constexpr int kIdsHint = 61263;     // "ヒント"
constexpr int kBackground = 142;
constexpr int kDetectorPicture = 116;
constexpr int kButtonNormal = 145, kButtonHover = 227, kButtonDisabled = 228;
constexpr int kGif1 = 148, kGif2 = 149;
constexpr int kTickWave = 147;
constexpr int kSegments = 41;
constexpr int kButtonWidth = 120, kButtonHeight = 33;
// How long the animations play when the page is made, so that each shows its first frames as a still.
constexpr int kPreviewMs = 100;

CBtnIcon* MakeButton(QWidget* page, int id, const QString& text)
{
    auto* button = new CBtnIcon(page);
    ui::SetControlId(button, id);
    button->setText(text);
    button->m_nBmpNormal = kButtonNormal;
    button->m_nBmpHover = kButtonHover;
    button->m_nBmpPressed = kButtonNormal;
    button->m_nBmpDisabled = kButtonDisabled;
    button->resize(kButtonWidth, kButtonHeight);
    return button;
}

QLabel* MakeAnimation(QWidget* page, int id, int gifId, QMovie*& movie)
{
    auto* label = new QLabel(page);
    ui::SetControlId(label, id);
    movie = new QMovie(ui::GifPath(gifId), QByteArray(), label);
    label->setMovie(movie);
    // The control takes the picture's size.
    movie->jumpToFrame(0);
    const QSize size = movie->frameRect().size();
    label->resize(size.isEmpty() ? QSize(10, 10) : size);
    return label;
}

// The picture shown for elapsed second n (n >= 1): a new one every 3 seconds, round the seven.
int PictureForSecond(int n)
{
    return CChildTest::kFirstPicture + ((n - 1) / 3) % CChildTest::kPictureCount;
}

// The level-bar segment (from 1) lit for elapsed second n: one a second up to
// 22 seconds, one per two seconds after that, never past the last.
int SegmentForSecond(int n)
{
    const int k = n <= 22 ? n : 22 + (n - 22) / 2;
    return std::min(k, kSegments);
}

// 128 draws of the program's generator seeded with `seed`, each mod 300 and followed by "-".
std::string MakeMeasValue(std::uint32_t seed)
{
    base::Lcg random(seed);
    std::string text;
    for (int i = 0; i < CChildTest::kMeasValueCount; ++i) {
        text += base::FormatInt(random.Next() % CChildTest::kMeasValueRange);
        text += '-';
    }
    return text;
}
} // namespace

CChildTest::CChildTest(QWidget* parent) : QWidget(parent)
{
    // A click on the page gives it the keys back.
    setFocusPolicy(Qt::ClickFocus);
    m_btnStart = MakeButton(this, 1, QStringLiteral("スタート"));
    m_btnCancel = MakeButton(this, 1088, QStringLiteral("キャンセル"));
    m_btnSave = MakeButton(this, 1089, QStringLiteral("保 存"));
    m_btnClose = MakeButton(this, 2, QStringLiteral("閉じる"));
    m_buttonFont = ui::FontWithHeight(m_btnStart->font(), 22, 400);
    for (CBtnIcon* button : {m_btnStart, m_btnCancel, m_btnSave, m_btnClose})
        button->setFont(m_buttonFont);

    m_picture = new QLabel(this);
    ui::SetControlId(m_picture, 1091);
    ShowPicture(kFirstPicture);

    m_level = new CHorLight(this, kSegments);
    ui::SetControlId(m_level, 1062);

    m_animation1 = MakeAnimation(this, 1194, kGif1, m_movie1);
    m_animation2 = MakeAnimation(this, 1195, kGif2, m_movie2);

    connect(m_btnStart, &QPushButton::clicked, this, &CChildTest::OnBnClickedStart);
    connect(m_btnCancel, &QPushButton::clicked, this, &CChildTest::OnBnClickedCancelTest);
    connect(m_btnSave, &QPushButton::clicked, this, &CChildTest::OnBnClickedSave);
    connect(m_btnClose, &QPushButton::clicked, this, &CChildTest::OnBnClickedClose);

    // Both animations play for a moment and then stand still, unless a scan runs by then.
    StartAnimations();
    QTimer::singleShot(kPreviewMs, this, [this] {
        if (!m_bRunning)
            StopAnimations();
    });
}

CChildTest::~CChildTest()
{
    StopWorker();
    StopAnimations();
}

void CChildTest::SetTickSound(std::unique_ptr<TickSound> sound)
{
    m_sound = std::move(sound);
}

void CChildTest::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap background = ui::LoadBitmap(kBackground);
    if (background.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(rect(), background);
    // The detector picture, unscaled, its centre 30 pixels above the page's.
    const QPixmap detector = ui::LoadBitmap(kDetectorPicture);
    if (!detector.isNull())
        painter.drawPixmap((width() - detector.width()) / 2, (height() - detector.height()) / 2 - 30, detector);
}

void CChildTest::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width() / 2;
    const int cy = height() / 2;
    m_animation1->move(cx - 510, cy - 244);
    m_animation2->move(cx + 292, cy + 4);
    m_picture->move(cx + 292, cy - 244);
    m_level->move(cx + 292, cy + 134);
    m_btnStart->setGeometry(cx - 370, cy + 236, kButtonWidth, kButtonHeight);
    m_btnSave->setGeometry(cx - 175, cy + 236, kButtonWidth, kButtonHeight);
    m_btnCancel->setGeometry(cx + 20, cy + 236, kButtonWidth, kButtonHeight);
    m_btnClose->setGeometry(cx + 215, cy + 236, kButtonWidth, kButtonHeight);
}

void CChildTest::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_btnStart->isEnabled())
            m_btnStart->click();
        break;
    case Qt::Key_Escape:
        if (m_btnClose->isEnabled())
            m_btnClose->click();
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void CChildTest::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keys reach the page as soon as it is shown, not the control that had them before.
    setFocus(Qt::OtherFocusReason);
}

void CChildTest::SetExamer(int examerId)
{
    m_nExamerID = examerId;
    StopWorker();
    StopTest();
    // The examinee's row is read; nothing on the page depends on it.
    CAdoDatabase db;
    if (!db.Open("Data.dll") ||
        !db.OpenRecordset("SELECT Sex FROM Examer WHERE ExamerID=?", {db::Variant::Integer(examerId)}))
        hide();
}

void CChildTest::StopTest()
{
    ++m_nScan;
    m_level->DrawSegments();
    ShowPicture(kFirstPicture);
    StopAnimations();
    m_btnStart->setEnabled(true);
    m_btnClose->setEnabled(true);
    m_btnCancel->setEnabled(false);
    m_btnSave->setEnabled(false);
}

void CChildTest::OnBnClickedStart()
{
    {
        CTestTip tip(this);
        if (tip.exec() != QDialog::Accepted)
            return;
    }
    StopWorker();
    m_nLastBeepSecond = 0;
    m_nLastPictureSecond = 0;
    m_btnStart->setEnabled(false);
    m_btnCancel->setEnabled(true);
    m_btnSave->setEnabled(false);
    m_btnClose->setEnabled(false);
    StartAnimations();

    // Built here rather than on the worker: reading the sensitivity may show a
    // database message, which must not keep the worker waiting on this thread.
    auto device = std::make_unique<CHidDevice>();
    const int scan = ++m_nScan;
    m_bRunning = true;
    m_bWorkerEnded = false; // no worker runs here: StopWorker has joined it
    m_pTestThread = std::thread(&CChildTest::TestThreadProc, this, std::move(device), scan);
}

void CChildTest::OnBnClickedCancelTest()
{
    StopWorker();
    ProbeDevice();
    StopTest();
}

void CChildTest::OnTestFinished()
{
    StopAnimations();
    m_btnStart->setEnabled(false);
    m_btnCancel->setEnabled(false);
    m_btnClose->setEnabled(false);
    m_btnSave->setEnabled(true);
    ui::MessageBoxById(kIdsTestDone, kIdsHint, base::MbIconInformation);
}

void CChildTest::OnBnClickedSave()
{
    StopWorker();
    const std::optional<int> measId = StoreMeasurement();
    ResetDevice();
    LeavePage();
    if (measId)
        ReportSaved(*measId);
}

std::optional<int> CChildTest::StoreMeasurement()
{
    CAdoDatabase db;
    if (!db.Open("Data.dll") || !db.OpenRecordset("SELECT Height,Weight FROM Examer WHERE ExamerID=?",
                                                  {db::Variant::Integer(m_nExamerID)}))
        return std::nullopt;
    if (db.m_pRecordset->IsEOF())
        return std::nullopt;
    const db::Variant height = db.m_pRecordset->GetCollect("Height");
    const db::Variant weight = db.m_pRecordset->GetCollect("Weight");
    db.m_pRecordset->Close();
    // No rows are read: the recordset only carries the table's columns for the new row.
    if (!db.OpenRecordset("SELECT * FROM MeasData WHERE 1=0"))
        return std::nullopt;

    // One moment gives the row's date and the seed of its numbers.
    const std::time_t now = base::NowSeconds();
    const std::string values = MakeMeasValue(static_cast<std::uint32_t>(now));
    try {
        db::Recordset& rs = *db.m_pRecordset;
        rs.AddNew();
        rs.PutCollect("MeasDate", db::Variant::Date(db::OleDateFromTime(now)));
        rs.PutCollect("ExamerID", db::Variant::Integer(m_nExamerID));
        rs.PutCollect("MeasValue", db::Variant::Text(values));
        rs.PutCollect("Height", height);
        rs.PutCollect("Weight", weight);
        rs.Update();
    } catch (const db::Error& e) {
        // Nothing was stored, so there is nothing to report.
        base::ShowMessage(e.Description());
        return std::nullopt;
    }
    // The row is stored: it is reported even if its number cannot be read back.
    if (!db.OpenRecordset("select @@IDENTITY") || db.m_pRecordset->IsEOF())
        return 0;
    return static_cast<int>(db.m_pRecordset->GetCollect(0).ToInt());
}

void CChildTest::ReportSaved(int measId)
{
    // The list page reports its examinee's newest measurement: the one just stored.
    (void)measId;
    if (CMainFrame* frame = MainFrame())
        frame->m_wndView.m_childList.ShowNewestReport();
}

void CChildTest::OnBnClickedClose()
{
    StopWorker();
    ResetDevice();
    LeavePage();
}

void CChildTest::LeavePage()
{
    ShowListPage();
    hide();
    if (CMainFrame* frame = MainFrame())
        frame->m_wndBarBtns.setEnabled(true);
}

void CChildTest::StopWorker()
{
    {
        std::lock_guard lock(m_waitMutex);
        m_bRunning = false;
    }
    m_wake.notify_all();
    if (m_pTestThread.joinable())
        m_pTestThread.join();
}

bool CChildTest::WaitForWorker(std::chrono::milliseconds limit)
{
    if (!m_pTestThread.joinable())
        return true;
    {
        std::unique_lock lock(m_waitMutex);
        if (!m_wake.wait_for(lock, limit, [this] { return m_bWorkerEnded; }))
            return false;
    }
    m_pTestThread.join();
    return true;
}

template <typename F>
void CChildTest::Post(int scan, F show)
{
    QMetaObject::invokeMethod(
        this,
        [this, scan, show = std::move(show)] {
            if (scan == m_nScan)
                show();
        },
        Qt::QueuedConnection);
}

void CChildTest::TestThreadProc(std::unique_ptr<CHidDevice> device, int scan)
{
    int i = 0; // contact readings counted
    while (m_bRunning) {
        const CHidDevice::CycleResult result = device->Cycle(i);
        if (result == CHidDevice::CycleResult::NotFound)
            break; // the page keeps its running buttons: the operator cancels or closes
        if (result == CHidDevice::CycleResult::Contact) {
            const int n = i / kReadingsPerSecond;
            if (n > 0) {
                if (n > m_nLastPictureSecond) {
                    const int bitmap = PictureForSecond(n);
                    Post(scan, [this, bitmap] { ShowPicture(bitmap); });
                    m_nLastPictureSecond = n;
                }
                if (n > m_nLastBeepSecond) {
                    const int segment = SegmentForSecond(n);
                    Post(scan, [this, segment] { OnTick(segment); });
                    m_nLastBeepSecond = n;
                }
            }
            ++i;
            if (i >= kReadings) {
                m_bRunning = false;
                Post(scan, [this] { OnTestFinished(); });
            }
        }
        std::unique_lock lock(m_waitMutex);
        m_wake.wait_for(lock, m_pollInterval, [this] { return !m_bRunning; });
    }
    device->Close();
    device->m_bOpened = false;
    {
        std::lock_guard lock(m_waitMutex);
        m_bWorkerEnded = true;
    }
    m_wake.notify_all();
}

void CChildTest::ShowPicture(int bitmapId)
{
    m_nPictureId = bitmapId;
    const QPixmap pixmap = ui::LoadBitmap(bitmapId);
    m_picture->setPixmap(pixmap);
    m_picture->resize(pixmap.isNull() ? QSize(10, 10) : pixmap.size());
}

void CChildTest::OnTick(int segment)
{
    if (!m_sound)
        m_sound = MakeWaveSound(kTickWave);
    m_sound->Play();
    m_level->LightSegment(segment);
}

void CChildTest::StartAnimations()
{
    m_movie1->start();
    m_movie2->start();
}

void CChildTest::StopAnimations()
{
    m_movie1->stop();
    m_movie2->stop();
}
