#pragma once
#include "app/reports/CExplorer.h"
#include "app/reports/ReportHeader.h"

#include <QFont>
#include <QUrl>
#include <QWidget>

class CBtnIcon;
class QFrame;
class QLabel;

// The comparison page: two measurements of one examinee side by side, each
// as a table in a browser (upper side 1, lower side 2) with its measurement
// date beside it. The table lists, system by system, the items graded "B"
// with range, value and a mark telling whether the value lies below the range.
class CChildPara : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPrintId = 1155;
    static constexpr int kSaveId = 1156;
    static constexpr int kBackId = 1157;

    explicit CChildPara(QWidget* parent = nullptr);

    // Writes the comparison file of one side, "Temp/Contrast0<side>.htm", and
    // puts the measurement date beside that side (side 1 the upper, any other
    // value the lower). 1 when the file was written, 0 otherwise. Navigates nothing.
    int ShowMeasurement(int measId, int side);

    // The record page's comparison: both sides written and shown (a side
    // whose file could not be written stays blank), then this page shown.
    void Compare(int measId1, int measId2);

    void OnBnClickedPrint();
    void OnBnClickedSave();

    QFont m_font;        // captions
    QFont m_fontDate;    // dates
    QFont m_fontButton;  // buttons
    CExplorer m_browser1;
    CExplorer m_browser2;
    QFrame* m_frame = nullptr;
    ReportHeader m_header;
    QLabel* m_picture1 = nullptr;
    QLabel* m_picture2 = nullptr;
    QLabel* m_caption1 = nullptr;
    QLabel* m_caption2 = nullptr;
    QLabel* m_date1 = nullptr;
    QLabel* m_date2 = nullptr;
    CBtnIcon* m_btnPrint = nullptr;
    CBtnIcon* m_btnSave = nullptr;
    CBtnIcon* m_btnBack = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
