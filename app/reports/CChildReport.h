#pragma once
#include "app/reports/CExplorer.h"
#include "platform/ui/ButtonRow.h"

#include <QFont>
#include <QUrl>
#include <QWidget>

#include <string>

class CBtnIcon;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

// The report page: on the left the reports chosen for the examinee's kind, in
// display order; on the right the page of the selected report (or the
// summary page) in a browser; under it the buttons for the full-window view,
// the HTML, ZIP and PDF saves and the way back to the list. It only shows
// pages the report generation has written into "Temp" before LoadReports.
class CChildReport : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTreeId = 1117;
    static constexpr int kSummaryId = 1118;
    static constexpr int kFullPageId = 1119;
    static constexpr int kSaveHtmlId = 1120;
    static constexpr int kSaveZipId = 1121;
    static constexpr int kSavePdfId = 1122;
    static constexpr int kBackId = 1124;

    explicit CChildReport(QWidget* parent = nullptr);

    // Lists the reports of the measurement's examinee, shows the first and
    // loads the all-reports page into the hidden browser. 1 on success, 0
    // when the header or the report list could not be read (the tree is then
    // empty and the browsers keep what they showed).
    int LoadReports(int measId);
    // Shows a page file given relative to the data folder, "Temp/Result07.htm" say.
    void Navigate(const std::string& relativePath);
    // The address of a file relative to the data folder (the current folder).
    static QUrl PageUrl(const std::string& relativePath);

    void OnTvnSelchangedTree();
    // Highlights the report whose page the browser shows now, or none; the
    // browser's own back and forward change the page without the list.
    void OnLocationChanged(const QUrl& url);
    void OnBnClickedSummary();
    void OnBnClickedFullPage();
    void OnBnClickedSaveHtml();
    void OnBnClickedSaveZip();
    void OnBnClickedSavePdf();

    QFont m_font;
    QFrame* m_frame = nullptr;
    QTreeWidget* m_tree = nullptr;
    CBtnIcon* m_btnSummary = nullptr;
    QLabel* m_title = nullptr;
    CExplorer m_browser;
    CExplorer m_browserAll; // never seen: it holds the all-reports page for the HTML save
    int m_nMeasID = 0;

    // The report number a tree item stands for ("R07" gives 7).
    static constexpr int kItemDataRole = Qt::UserRole;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* m_buttons[5] = {}; // 1119, 1120, 1121, 1122, 1124
    ui::ButtonRow m_buttonRow;
    bool m_following = false;        // the list follows the page: no navigation of its own
};
