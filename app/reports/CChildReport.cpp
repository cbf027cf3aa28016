/*
 * Shows the reports of one measurement. A tree on the left lists the reports the database marks
 * for the examinee's show column, and a browser on the right shows the page of the selected report
 * or the summary page. LoadReports fills the tree and remembers the measurement for the ZIP and
 * PDF saves. It also loads ResultPagePath("One") into a hidden browser that the HTML save uses.
 * Selecting in the tree navigates the browser, and OnLocationChanged moves the selection after the
 * browser, with m_following keeping the two from driving each other in a loop.
 */
#include "app/reports/CChildReport.h"

#include "app/reports/CFullPage.h"
#include "app/reports/CGenPdfDlg.h"
#include "app/reports/HtmlFragments.h"
#include "app/reports/ReportArchive.h"
#include "app/reports/ReportHeader.h"
#include "app/reports/ReportSaveDialog.h"
#include "app/shell/CAdoDatabase.h"
#include "app/shell/CBtnIcon.h"
#include "app/shell/CChildView.h"
#include "app/shell/ZipArchive.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/SaveGuard.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LinedTreeWidget.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Left edge of the browser and of the button band; paintEvent draws the band's left border at the
// same 220.
constexpr int kBrowserLeft = 220;
constexpr int kTreeIcon = 121;
constexpr int kTitleBitmap = 113;
constexpr int kSummaryNormal = 216;
constexpr int kSummaryHover = 217;
constexpr int kSummaryPressed = 218;
constexpr int kReportText = 61254;
constexpr int kArchiveText = 61257;
constexpr int kArchiveFailed = 62141;

// Exact matches only; LoadReports returns 0 for any other column name before the database is
// opened.
bool IsShowColumn(const std::string& column)
{
    return column == "IfShow_M" || column == "IfShow_F" || column == "IfShow_C";
}

} // namespace

CChildReport::CChildReport(QWidget* parent)
    : QWidget(parent)
    , m_browser(this)
    , m_browserAll(this, true)
{
    setAutoFillBackground(false);
    setFont(ui::DialogFont());

    // Never seen; it only holds the page the HTML save writes.
    ui::SetControlId(&m_browserAll, 1128);
    m_browserAll.setGeometry(0, 0, 2, 2);

    m_frame = new QFrame(this);
    ui::SetControlId(m_frame, 1115);
    m_frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette black = m_frame->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_frame->setPalette(black);

    // With lines and buttons, lines at the root too; long names scroll sideways.
    m_tree = new LinedTreeWidget(this);
    ui::SetControlId(m_tree, kTreeId);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setIconSize(QSize(16, 16));
    // Each selection change navigates the browser, unless OnLocationChanged is the one making it.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CChildReport::OnTvnSelchangedTree);

    m_title = new QLabel(this);
    ui::SetControlId(m_title, 1116);
    m_title->setScaledContents(true);
    m_title->setPixmap(ui::LoadBitmap(kTitleBitmap));

    m_btnSummary = new CBtnIcon(this);
    ui::SetControlId(m_btnSummary, kSummaryId);
    m_btnSummary->setText(QStringLiteral("総合レポート"));
    m_btnSummary->m_nBmpNormal = kSummaryNormal;
    m_btnSummary->m_nBmpHover = kSummaryHover;
    m_btnSummary->m_nBmpPressed = kSummaryPressed;
    m_btnSummary->m_nBmpDisabled = 0;
    connect(m_btnSummary, &QPushButton::clicked, this, &CChildReport::OnBnClickedSummary);

    const struct {
        int id;
        const char* caption;
        void (CChildReport::*handler)();
    } buttons[5] = {
        {kFullPageId, "全ページ", &CChildReport::OnBnClickedFullPage},
        {kSaveHtmlId, "レポートを保存 (HTML)", &CChildReport::OnBnClickedSaveHtml},
        {kSaveZipId, "レポートを保存 (ZIP)", &CChildReport::OnBnClickedSaveZip},
        {kSavePdfId, "レポートを保存 (PDF)", &CChildReport::OnBnClickedSavePdf},
        {kBackId, "戻る(&R)", nullptr},
    };
    // Back has no member handler and goes to the list page. m_buttons keeps the table's order,
    // which the entries of m_buttonRow rely on.
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].caption), this);
        ui::SetControlId(button, buttons[i].id);
        button->setAutoDefault(false);
        if (buttons[i].handler)
            connect(button, &QPushButton::clicked, this, buttons[i].handler);
        else
            connect(button, &QPushButton::clicked, this, [] { ShowListPage(); });
        m_buttons[i] = button;
    }

    ui::SetControlId(&m_browser, 1127);
    connect(&m_browser, &CExplorer::LocationChanged, this, &CChildReport::OnLocationChanged);

    // The buttons' bold 18-pixel font, made from the summary button's.
    m_font = ui::FontWithHeight(m_btnSummary->font(), 18, 700);
    m_btnSummary->setFont(m_font);
    // Under the browser, laid out for a page 1280 pixels wide; a narrower page draws the row in.
    m_buttonRow = {{{m_buttons[0], 260, 150},
                    {m_buttons[1], 430, 210},
                    {m_buttons[2], 650, 210},
                    {m_buttons[3], 870, 210},
                    {m_buttons[4], 1090, 150}},
                   kBrowserLeft,
                   1280 - kBrowserLeft,
                   m_font};
}

// Resolves against the current working directory at the time of the call and gives a file URL;
// CChildPara uses it too.
QUrl CChildReport::PageUrl(const std::string& relativePath)
{
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(relativePath)));
}

void CChildReport::Navigate(const std::string& relativePath)
{
    m_browser.Navigate(PageUrl(relativePath));
}

// Clears the tree first, so any failure leaves it empty, while m_nMeasID is kept even then.
// Returns 0 when the header cannot be loaded, its show column is not one of the three, or the
// database or query fails. Otherwise returns 1, including after a database error while reading
// rows, which is shown in a message.
int CChildReport::LoadReports(int measId)
{
    m_nMeasID = measId;
    m_tree->clear();

    ReportHeader header;
    if (header.Load(measId) == 0 || !IsShowColumn(header.ShowColumn))
        return 0;
    CAdoDatabase db;
    // The show column is one of the program's own three names.
    if (!db.Open("Data.dll") ||
        !db.OpenRecordset("SELECT * FROM ReportList WHERE " + header.ShowColumn + "<0 ORDER BY ShowOrder"))
        return 0;
    const QIcon icon = ui::LoadIcon(kTreeIcon);
    try {
        db::Recordset& rs = *db.m_pRecordset;
        // Rows come in ShowOrder and are numbered from 1 in the tree text; only rows whose show
        // column is below 0 are listed.
        for (int n = 1; !rs.IsEOF(); rs.MoveNext(), ++n) {
            const std::string no = rs.GetCollect("ReportNo").ToString();
            const std::string name = rs.GetCollect("ReportName").ToString();
            auto* item = new QTreeWidgetItem(m_tree);
            item->setText(0, QString::number(n) + QStringLiteral(".") + QString::fromStdString(name));
            item->setIcon(0, icon);
            // "R07" stands for report 7.
            item->setData(0, kItemDataRole, QString::fromStdString(no.size() > 1 ? no.substr(1) : std::string()).toInt());
        }
        rs.Close();
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
    }

    m_tree->setFocus();
    if (m_tree->topLevelItemCount() > 0 && m_tree->selectedItems().isEmpty())
        m_tree->setCurrentItem(m_tree->topLevelItem(0)); // shows the first report
    else if (m_tree->topLevelItemCount() == 0)
        m_browser.Browser().clear(); // nothing of the previous examinee stays on show

    // The hidden browser is loaded even when the tree is empty.
    m_browserAll.Navigate(PageUrl(ResultPagePath("One")));
    return 1;
}

void CChildReport::OnTvnSelchangedTree()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // A selection made while following the browser must not navigate again.
    if (selected.isEmpty() || m_following)
        return;
    const int number = selected.constFirst()->data(0, kItemDataRole).toInt();
    Navigate(ResultPagePath(base::FormatPadded(number, 2)));
}

void CChildReport::OnLocationChanged(const QUrl& url)
{
    // Query and fragment are dropped, so a jump to an anchor within a report still matches its
    // item.
    const QUrl page = url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
    QTreeWidgetItem* shown = nullptr;
    // The first item whose report page equals the shown URL wins. No match means the shown page
    // belongs to no item of the tree, as with the summary page.
    for (int i = 0; i < m_tree->topLevelItemCount() && !shown; ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        const int number = item->data(0, kItemDataRole).toInt();
        if (PageUrl(ResultPagePath(base::FormatPadded(number, 2))) == page)
            shown = item;
    }
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // Nothing to do when the selection already agrees, so a navigation started by the tree ends
    // here.
    if (shown ? selected == QList<QTreeWidgetItem*>{shown} : selected.isEmpty())
        return;
    // Selecting would navigate again and cut the way forward off.
    m_following = true;
    if (shown) {
        m_tree->setCurrentItem(shown);
    } else {
        m_tree->clearSelection();
        m_tree->setCurrentItem(nullptr);
    }
    m_following = false;
}

void CChildReport::OnBnClickedSummary()
{
    // Clearing the selection fires the selection handler with nothing selected, and it returns
    // without navigating.
    Navigate(ResultPagePath("All"));
    m_tree->clearSelection();
    m_tree->setCurrentItem(nullptr);
}

void CChildReport::OnBnClickedFullPage()
{
    // Modal; it opens whatever page the browser currently shows.
    CFullPage page;
    page.m_url = m_browser.GetLocationURL();
    page.exec();
}

void CChildReport::OnBnClickedSaveHtml()
{
    // Always the page with every shown report, whatever the visible browser shows.
    m_browserAll.ExecWB(CExplorer::OLECMDID_SAVEAS, CExplorer::OLECMDEXECOPT_PROMPTUSER);
}

void CChildReport::OnBnClickedSaveZip()
{
    // An empty path means the dialog was cancelled.
    const QString path = ChooseReportSavePath(this, QStringLiteral("zip"), ui::LoadText(kArchiveText));
    if (path.isEmpty() || !base::SaveTargetAllowed(path.toStdString()))
        return;
    // The pages are gathered before archiving; if that fails, nothing is written and no message is
    // shown here.
    if (!CollectReportPages(m_nMeasID))
        return;
    // The archive goes exactly where the user said, without an added extension.
    if (!ArchiveReportsZip(path.toStdString()))
        ui::MessageBoxById(kArchiveFailed);
}

void CChildReport::OnBnClickedSavePdf()
{
    const QString path = ChooseReportSavePath(this, QStringLiteral("pdf"), ui::LoadText(kReportText));
    // The check uses the path with the extension added, the same path the PDF dialog writes to.
    if (path.isEmpty() || !base::SaveTargetAllowed(WithPdfExtension(path).toStdString()))
        return;
    CGenPdfDlg pdf;
    pdf.m_strPath = WithPdfExtension(path).toStdString();
    pdf.m_nMeasID = m_nMeasID;
    pdf.exec();
}

void CChildReport::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // The striped band behind the buttons, in a grey frame.
    painter.setPen(QPen(ui::FromColorref(0xA0A0A0), 1));
    // The frame runs from y = h - 56 to h - 5, between x = 220 and the right edge; two sets of
    // lines on alternate rows fill it. Example: at h = 600 the light lines fall on 545, 547, ...
    // 593 and the grey ones on 546, ... 592.
    painter.drawLine(220, h - 56, 220, h - 5);
    painter.drawLine(w - 1, h - 56, w - 1, h - 5);
    painter.drawLine(221, h - 56, w - 1, h - 56);
    painter.drawLine(221, h - 6, w - 1, h - 6);
    painter.setPen(QPen(ui::FromColorref(0xF0F0F0), 1));
    for (int y = h - 55; y <= h - 7; y += 2)
        painter.drawLine(221, y, w - 1, y);
    painter.setPen(QPen(ui::FromColorref(0xC8C8C8), 1));
    for (int y = h - 54; y <= h - 8; y += 2)
        painter.drawLine(221, y, w - 1, y);
}

void CChildReport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    m_frame->setGeometry(5, 5, 210, cy - 10);
    m_title->setGeometry(6, 6, 208, 45);
    // The tree stops at cy - 57, above the summary button at cy - 48.
    m_tree->setGeometry(6, 51, 208, cy - 108);
    m_btnSummary->setGeometry(16, cy - 48, 188, 36);
    // The browser ends 60 pixels above the bottom, clear of the band paintEvent draws from h - 56
    // down.
    m_browser.setGeometry(kBrowserLeft, 5, cx - 221, cy - 65);
    // Fit gets the width to the right of the tree column and the row's top, 43 pixels above the
    // bottom.
    m_buttonRow.Fit(cx - kBrowserLeft, cy - 43, 30);
}
