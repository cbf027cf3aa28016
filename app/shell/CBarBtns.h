#pragma once
#include "app/shell/CBtnIcon.h"

#include <QWidget>

// The command bar at the top of the frame: nine command buttons (1000 to 1008)
// centred in a row, minimise (1028) and close (1030) at the right edge.
// Commands whose dialogs live elsewhere are signals; their owners connect them.
class CBarBtns : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 99;
    static constexpr int kCommandCount = 9;

    explicit CBarBtns(QWidget* parent = nullptr);

    // Where button i (0 to 8) of the row lies in a bar of this width.
    static QRect CommandRect(int barWidth, int i);

    CBtnIcon* m_btnCommand[kCommandCount] = {};
    CBtnIcon* m_btnMinimize = nullptr;
    CBtnIcon* m_btnClose = nullptr;

    void OnBnClickedHome();
    void OnBnClickedTest();
    void OnBnClickedWebsite();
    void OnBnClickedMinimize();
    void OnBnClickedClose();

signals:
    void suggestClicked();  // 1003: expert advice
    void pageSetClicked();  // 1004: page header and footer
    void settingClicked();  // 1005: settings hub
    void backupClicked();   // 1006: backup
    void restoreClicked();  // 1007: restore

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
