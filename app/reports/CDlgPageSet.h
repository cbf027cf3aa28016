#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QRadioButton;

// Where the printed page header or footer stands.
enum class PageAlign { Left, Center, Right };

struct PageText {
    PageAlign align = PageAlign::Left;
    QString text;
    bool operator==(const PageText&) const = default;
};

// The stored form of a header or footer, as the printing reads it: centred
// text between two "&b" codes, right-aligned text after one, left-aligned
// text as typed (so typed "&" sequences stay as they are).
QString EncodePageText(const PageText& page);
// Reads a stored text back: "&b" at both ends is centred, at the start only
// right-aligned, anything else left-aligned.
PageText DecodePageText(const QString& stored);

// The printed page header and footer: the text of each and where it stands.
// Saving writes both into the settings row of the database and into the
// settings file that printing reads.
class CDlgPageSet : public QDialog {
    Q_OBJECT
public:
    explicit CDlgPageSet(QWidget* parent = nullptr);

    // Header and footer as the controls hold them.
    PageText Header() const;
    PageText Footer() const;

    // Saves both texts; the dialog closes unless nothing could be written.
    void OnBnClickedOk();

    QRadioButton* m_btnHeadLeft = nullptr;   // 1096
    QRadioButton* m_btnHeadCenter = nullptr; // 1097
    QRadioButton* m_btnHeadRight = nullptr;  // 1098
    QRadioButton* m_btnFootLeft = nullptr;   // 1100
    QRadioButton* m_btnFootCenter = nullptr; // 1101
    QRadioButton* m_btnFootRight = nullptr;  // 1102
    QLineEdit* m_editHead = nullptr;         // 1099
    QLineEdit* m_editFoot = nullptr;         // 1103

private:
    void OnInitDialog();
};
