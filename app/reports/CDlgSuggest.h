#pragma once
#include <QDialog>

class CAdoDatabase;
class QPlainTextEdit;
class QTableWidget;

// The expert-advice editor: the advice on hidden problems (Product rows of
// type A) and on health trends (type B), one list each. A click on an advice
// cell opens a multi-line editor over it; the text goes back into the cell
// when the editor loses the focus, and the save button writes every advice
// text of both lists into Product.
class CDlgSuggest : public QDialog {
    Q_OBJECT
public:
    enum Column { kNumberColumn = 0, kSystemColumn = 1, kAdviceColumn = 2, kReportNoColumn = 3 };

    explicit CDlgSuggest(QWidget* parent = nullptr);

    // 1 when both lists were filled, 0 on a database failure.
    int LoadAdvice();
    // Opens the editor with this text, all of it selected.
    void ShowEditor(const QString& text);

    void OnNMClickHiddenList(int row, int column);
    void OnNMClickTrendList(int row, int column);
    // Puts the editor's text into the cell it was opened on and hides it.
    void OnEnKillfocusEdit();
    // Writes every advice text of both lists, then closes the dialog.
    void OnBnClickedSave();

    QTableWidget* m_listHidden = nullptr; // 1093
    QTableWidget* m_listTrend = nullptr;  // 1094
    QPlainTextEdit* m_edit = nullptr;     // 1095
    int m_bEditTrend = 0;
    int m_nEditRowHidden = 0;
    int m_nEditRowTrend = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    QTableWidget* MakeList(int id, const QRect& rect);
    void OpenEditor(QTableWidget* list, int row);
    bool SaveList(CAdoDatabase& db, const QTableWidget* list, const char* sql);
};
