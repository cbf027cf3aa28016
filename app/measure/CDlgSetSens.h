#pragma once
#include <QDialog>

class QLabel;
class QSlider;

// The detector's sensitivity (MachineLM of the SetValue row, 10 to 30) on a
// vertical slider. 保存 stores it and the dialog stays open; 閉じる closes it.
// Open it as a local object: `CDlgSetSens dlg; dlg.exec();`.
class CDlgSetSens : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMin = 10;
    static constexpr int kMax = 30;
    static constexpr int kDefault = 20;

    explicit CDlgSetSens(QWidget* parent = nullptr);

    // Stores the slider's position; shows the success message only when it was stored.
    void OnBnClickedOk();

    QLabel* m_stExplain = nullptr; // 1114
    QSlider* m_slider = nullptr;   // 1113

private:
    void OnInitDialog();
};
