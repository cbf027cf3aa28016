/*
 * Shows one page in a maximised dialog: a row of five buttons along the top and a CExplorer
 * filling the rest. Navigation waits for exec or open, which call OnInitDialog, so the opener must
 * set m_url before either one. The four action buttons pass their command to the explorer's ExecWB
 * with the prompt-user option, and the last button closes the dialog.
 */
#include "app/reports/CFullPage.h"

#include "app/reports/DialogUnits.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/web/ViewWindow.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

namespace {

// The band above the browser that holds the buttons, in pixels.
constexpr int kButtonBand = 36;

} // namespace

CFullPage::CFullPage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_browser(this)
{
    setWindowTitle(QStringLiteral("Sarvendel"));
    setFont(ui::DialogFont());
    resize(dlu::Size(367, 202));

    // The buttons sit at x 6, 76, 146 and 216 dialog units, each 60 wide, so 10 units apart. Close
    // follows at 289.
    connect(AddButton(1129, "印刷(&P)", 6), &QPushButton::clicked, this, &CFullPage::OnBnClickedPrint);
    connect(AddButton(1130, "プレビュー", 76), &QPushButton::clicked, this, &CFullPage::OnBnClickedPreview);
    connect(AddButton(1131, "保存(&S)", 146), &QPushButton::clicked, this, &CFullPage::OnBnClickedSave);
    connect(AddButton(1132, "ページ設定", 216), &QPushButton::clicked, this, &CFullPage::OnBnClickedPageSetup);
    connect(AddButton(2, "閉じる(&E)", 289), &QPushButton::clicked, this, &QDialog::reject);

    ui::SetControlId(&m_browser, 1128);
    // This geometry lasts only until the first resizeEvent.
    m_browser.setGeometry(dlu::Rect(9, 28, 340, 159));
    web::MakeReadyForWebViews(this);
}

QPushButton* CFullPage::AddButton(int id, const char* caption, int x)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    ui::SetControlId(button, id);
    button->setGeometry(dlu::Rect(x, 4, 60, 12));
    return button;
}

int CFullPage::exec()
{
    // The set-up runs before the base exec, because that call blocks until the dialog closes.
    OnInitDialog();
    return QDialog::exec();
}

void CFullPage::open()
{
    OnInitDialog();
    QDialog::open();
}

void CFullPage::OnInitDialog()
{
    // Covers the work area, although the user cannot resize the frame; the
    // geometry does so where no window manager acts on the maximised state.
    if (const QScreen* area = screen())
        setGeometry(area->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // With no URL set, the browser stays blank.
    if (!m_url.isEmpty())
        m_browser.Navigate(m_url);
}

void CFullPage::OnBnClickedPrint()
{
    m_browser.ExecWB(CExplorer::OLECMDID_PRINT, CExplorer::OLECMDEXECOPT_PROMPTUSER);
}

void CFullPage::OnBnClickedPreview()
{
    m_browser.ExecWB(CExplorer::OLECMDID_PRINTPREVIEW, CExplorer::OLECMDEXECOPT_PROMPTUSER);
}

void CFullPage::OnBnClickedSave()
{
    m_browser.ExecWB(CExplorer::OLECMDID_SAVEAS, CExplorer::OLECMDEXECOPT_PROMPTUSER);
}

void CFullPage::OnBnClickedPageSetup()
{
    m_browser.ExecWB(CExplorer::OLECMDID_PAGESETUP, CExplorer::OLECMDEXECOPT_PROMPTUSER);
}

void CFullPage::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The browser spans the full width below the 36-pixel band. For example, a 1280 x 1000 dialog
    // gives a browser at y 36 that is 1280 x 964.
    m_browser.setGeometry(0, kButtonBand, event->size().width(), event->size().height() - kButtonBand);
}
