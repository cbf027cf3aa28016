#pragma once
#include "platform/ui/ButtonRow.h"

#include <QWidget>

#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class CTabTitle;

// The examinee record page, the right half of the list page: the selected
// examinee's data and the list of their measurements, newest first, each with
// a tick box in the first column. Its buttons act on the ticked rows.
class CTabPage1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListId = 1029;
    static constexpr int kColumnCount = 9;
    static constexpr int kMeasIdColumn = 8; // hidden

    explicit CTabPage1(QWidget* parent = nullptr);

    // Shows the examinee (0 clears the page); the list is refilled by FillRecords.
    void SetExamer(int examerId);
    // Lists the examinee's measurements, newest first, all unticked.
    void FillRecords();

    void OnBnClickedOpen();
    void OnBnClickedDelete();
    void OnBnClickedCompare();
    void OnBnClickedSendMail();
    // A click on a cell: column 0 toggles the row's tick.
    void OnNMClickList(int row, int column);

    // The MeasIDs of the ticked rows, top to bottom.
    std::vector<int> TickedMeasIDs() const;

    int m_nExamerID = 0;
    QTableWidget* m_list = nullptr;

signals:
    // The pages of this measurement are written; the report page is to show them.
    void reportReady(int measId);
    // Exactly two measurements ticked: the newer first.
    void compareRequested(int newerMeasId, int olderMeasId);
    // The first ticked measurement is to be mailed.
    void mailRequested(int measId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceInfo(int width);
    void FitRecordColumns();

    QFrame* m_frame = nullptr;
    QPushButton* m_btnOpen = nullptr;
    QPushButton* m_btnDelete = nullptr;
    QPushButton* m_btnCompare = nullptr;
    QPushButton* m_btnMail = nullptr;
    CTabTitle* m_title[2] = {};
    QLabel* m_labels[12] = {}; // in page order
    QLabel* m_values[12] = {}; // 1034 to 1045
    ui::ButtonRow m_buttonRow;
};
