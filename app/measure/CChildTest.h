#pragma once
#include <QWidget>

// The scan page: runs a scan of one examinee.
class CChildTest : public QWidget {
    Q_OBJECT
public:
    explicit CChildTest(QWidget* parent = nullptr);

    // The examinee of the next scan; the command bar calls it before showing the page.
    void SetExamer(int examerId);

    int m_nExamerID = 0;
};
