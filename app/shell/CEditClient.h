#pragma once
#include <QDialog>
#include <QTime>

class DatePicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The examinee editor: adds an examinee to a group or edits one, checks the
// entries, derives the height class and standard-weight word and writes one
// Examer row. The caller sets m_nExamerID (0 to add) and m_nGroupID (the
// group to preselect) and runs exec(); after Accepted both hold what was written.
class CEditClient : public QDialog {
    Q_OBJECT
public:
    explicit CEditClient(QWidget* parent = nullptr);

    int exec() override;

    // Fills the group list and, when editing, the fields; false when the
    // database cannot be read (exec() then returns Rejected without showing).
    bool Load();
    // The save button: checks, classifies and writes; closes only after a write.
    void OnBnClickedOk();
    void OnBnClickedMale();
    void OnBnClickedFemale();

    int m_nExamerID = 0;
    int m_nGroupID = 0;
    QComboBox* m_cbGroup = nullptr; // 1059
    QLabel* m_picSex = nullptr;     // 1158

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Load's reading; a missing column throws db::Error.
    bool LoadRows();
    void ShowSexPicture(int bitmapId);

    QLineEdit* m_editName = nullptr;
    QRadioButton* m_radioMale = nullptr;
    QRadioButton* m_radioFemale = nullptr;
    DatePicker* m_dateBirth = nullptr;
    QLineEdit* m_editHeight = nullptr;
    QLineEdit* m_editWeight = nullptr;
    QLineEdit* m_editTexts[6] = {}; // 1052 to 1057
    QPlainTextEdit* m_editRemark = nullptr;
    // The picker shows the date; the time of day it was given goes back with it.
    QTime m_birthTime;
};
