#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

// The group editor: adds a group or renames and describes one (one GroupList
// row). The caller sets m_nGroupID (0 to add) and runs exec(); after Accepted
// m_nGroupID is the row written and m_strName the name saved.
class CEditGroup : public QDialog {
    Q_OBJECT
public:
    explicit CEditGroup(QWidget* parent = nullptr);

    int exec() override;

    // Fills the boxes when editing; false when the database cannot be read.
    bool Load();
    void OnBnClickedOk();

    int m_nGroupID = 0;
    QString m_strName;
    QLineEdit* m_editName = nullptr;               // 1069
    QPlainTextEdit* m_editDescription = nullptr;   // 1071
};
