#pragma once
#include "app/reports/CExplorer.h"

#include <QDialog>
#include <QUrl>

class QPushButton;

// The full-window view of one page, with print, preview, save and page-setup
// buttons above the browser. The opener sets m_url, then runs it modally.
class CFullPage : public QDialog {
    Q_OBJECT
public:
    explicit CFullPage(QWidget* parent = nullptr);

    int exec() override;
    void open() override;

    CExplorer m_browser;
    QUrl m_url;

    void OnBnClickedPrint();
    void OnBnClickedPreview();
    void OnBnClickedSave();
    void OnBnClickedPageSetup();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    QPushButton* AddButton(int id, const char* caption, int x);
};
