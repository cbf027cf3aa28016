#pragma once
#include <QDialog>

// The hint shown before a scan: how to hold the hand and what the detector's
// LED colours mean. "スキャン" accepts, "キャンセル" rejects.
class CTestTip : public QDialog {
    Q_OBJECT
public:
    explicit CTestTip(QWidget* parent = nullptr);
};
