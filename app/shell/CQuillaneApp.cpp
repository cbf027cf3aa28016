#include "app/shell/CQuillaneApp.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/DatabaseBackup.h"
#include "app/shell/InstanceGuard.h"
#include "platform/base/FolderLock.h"
#include "platform/base/Leftovers.h"
#include "platform/base/SaveGuard.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Translations.h"

#include <QApplication>

namespace {
constexpr int kSplashMilliseconds = 2000;

// The register's files are never the target of a save the program offers.
void GuardRegisterFiles()
{
    ProtectDatabaseFromSaves();
    // A lock file saved over by another would be a second lock.
    base::ProtectFromSaves(base::FolderLock::kFileName);
}

// An earlier run that was killed may have left an unfinished archive beside
// its target or a restore's folder in the temporary folder.
void TidyAfterKilledRuns()
{
    base::TidyAfterEarlierRuns(base::LeftoverRecordFolder());
}
} // namespace

CQuillaneApp::CQuillaneApp() = default;

CQuillaneApp::~CQuillaneApp()
{
    m_pMainWnd.reset();
    m_pInstance.reset();
}

bool CQuillaneApp::InitInstance()
{
    ui::InstallJapanese(); // before the first web page: the engine takes its language then
    ui::InitResources();
    ui::InstallFonts();
    ui::InstallMessageHandler();
    const QIcon icon = ui::LoadIcon(106);
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

    // Before the database or a window: a second start in the same data
    // folder would show the same register and pages a second time.
    m_pInstance = std::make_unique<InstanceGuard>();
    if (!m_pInstance->Claim())
        return false;
    GuardRegisterFiles();
    TidyAfterKilledRuns();

    m_pMainWnd = std::make_unique<CMainFrame>();
    QObject::connect(m_pInstance.get(), &InstanceGuard::forwardRequested, m_pMainWnd.get(), &CMainFrame::BringForward);
    {
        CSplashWnd splash;
        splash.ShowFor(kSplashMilliseconds);
    }
    m_pMainWnd->show();
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
    return true;
}

int CQuillaneApp::Run()
{
    return QApplication::exec();
}

int CQuillaneApp::ExitInstance(int code)
{
    m_pMainWnd.reset();
    m_pInstance.reset();
    ui::UninstallMessageHandler();
    return code;
}
