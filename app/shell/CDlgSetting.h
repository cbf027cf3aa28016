#pragma once
#include <QDialog>

// The settings hub behind the command bar's settings button: one button for
// each settings dialog (report selection, report preferences, detector
// sensitivity), each opened modally in turn, and a close button. It keeps no
// state of its own.
class CDlgSetting : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSetting(QWidget* parent = nullptr);

    void OnBnClickedReportSetting(); // 1106
    void OnBnClickedPersonalize();   // 1107
    void OnBnClickedSensitivity();   // 1108

private:
    void OnInitDialog();
};
