#pragma once
#include <QDialog>

class QTableWidget;

// Which reports are produced and shown for men, women and children: three
// lists of the reports each kind of examinee can get, every row with a tick
// that the save button writes into the kind's show column of ReportList.
// The tick is the text of column 2 ("1" shown, "0" not); column 3 holds the
// report number and is hidden.
class CDlgSetRept : public QDialog {
    Q_OBJECT
public:
    enum Column { kNumberColumn = 0, kNameColumn = 1, kTickColumn = 2, kReportNoColumn = 3 };

    explicit CDlgSetRept(QWidget* parent = nullptr);

    // Returns at once, rejected, when the lists could not be read.
    int exec() override;

    // 1 when all three lists were filled, 0 on a database failure.
    int LoadLists();

    void OnNMClickMaleList(int row, int column);
    void OnNMClickFemaleList(int row, int column);
    void OnNMClickChildList(int row, int column);
    // Writes every row's tick; tells when all were saved. The dialog stays open.
    void OnBnClickedOk();

    QTableWidget* m_listMale = nullptr;   // 1109
    QTableWidget* m_listFemale = nullptr; // 1110
    QTableWidget* m_listChild = nullptr;  // 1183

private:
    void OnInitDialog();
    QTableWidget* MakeList(int id, int x, int y, int width, int height);

    bool m_bCancelled = false;
};
