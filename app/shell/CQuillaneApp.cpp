#include "app/shell/CQuillaneApp.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/DatabaseBackup.h"
#include "platform/base/Leftovers.h"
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
}

bool CQuillaneApp::InitInstance()
{
    ui::InstallJapanese(); // before the first web page: the engine takes its language then
    GuardRegisterFiles();
    TidyAfterKilledRuns();
    ui::InitResources();
    ui::InstallFonts();
    ui::InstallMessageHandler();
    const QIcon icon = ui::LoadIcon(106);
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

    m_pMainWnd = std::make_unique<CMainFrame>();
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
    ui::UninstallMessageHandler();
    return code;
}
