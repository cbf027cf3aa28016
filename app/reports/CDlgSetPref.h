#pragma once
#include <QDialog>

class QButtonGroup;
class QRadioButton;

// The report preferences: four yes/no choices, one per flag of the settings
// row (IfProg, ReportStandard, ReportShuoMing, IfCanChu), written all at once.
class CDlgSetPref : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSetPref(QWidget* parent = nullptr);

    // Returns at once, rejected, when the settings could not be read.
    int exec() override;

    // 1 when the settings were read (also when there is no settings row), 0 on a database failure.
    int Load();
    // Writes the four choices; closes the dialog when the database took them.
    void OnBnClickedOk();

    QRadioButton* m_btnProgYes = nullptr;     // 1019
    QRadioButton* m_btnProgNo = nullptr;      // 1020
    QRadioButton* m_btnStandardYes = nullptr; // 1111
    QRadioButton* m_btnStandardNo = nullptr;  // 1112
    QRadioButton* m_btnExplainYes = nullptr;  // 1021
    QRadioButton* m_btnExplainNo = nullptr;   // 1022
    QRadioButton* m_btnImage = nullptr;       // 1024
    QRadioButton* m_btnWord = nullptr;        // 1026

private:
    void OnInitDialog();

    bool m_bCancelled = false;
};
