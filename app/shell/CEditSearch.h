#pragma once
#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QTableWidget;

// The examinee search: finds examinees by any combination of their fields,
// lists them newest first and returns the ExamerID of the row picked.
// exec() returns Accepted with m_nExamerID set, Rejected from the close button.
class CEditSearch : public QDialog {
    Q_OBJECT
public:
    static constexpr int kListId = 1084;

    explicit CEditSearch(QWidget* parent = nullptr);

    void OnBnClickedSearch();
    void OnBnClickedClear();
    void OnBnClickedSelect();

    int m_nExamerID = 0;
    QTableWidget* m_listResult = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A double-click on the list: the row under it, or none below the last row.
    void OnNMDblclkList(int row);
    int RowExamerID(int row) const;

    QLineEdit* m_editName = nullptr;   // 1076
    QRadioButton* m_radioMale = nullptr;   // 1072
    QRadioButton* m_radioFemale = nullptr; // 1074
    QButtonGroup* m_sexGroup = nullptr;
    QLineEdit* m_editHeight = nullptr; // 1077
    QLineEdit* m_editWeight = nullptr; // 1078
    QLineEdit* m_editLike[5] = {};     // 1079 to 1083
};
