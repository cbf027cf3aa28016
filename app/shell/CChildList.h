#pragma once
#include "app/shell/CTabPage1.h"

#include <QWidget>

class QFrame;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The list page: on the left the tree of groups with their examinees and the
// examinee and group buttons; on the right the record page of the examinee
// selected in the tree.
class CChildList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTreeId = 1011;
    // Where a tree item keeps its item data (GroupID of a group, ExamerID of an examinee).
    static constexpr int kItemDataRole = Qt::UserRole;

    explicit CChildList(QWidget* parent = nullptr);

    static int ItemData(const QTreeWidgetItem* item);

    // Rebuilds the tree from the database: groups in GroupID order, each with
    // its examinees; nothing expanded or selected.
    void LoadTree();
    // Shows an examinee on the record page (0 clears it).
    void ShowExamer(int examerId);
    // After a saved scan: ticks the newest measurement, generates its report
    // pages and shows the report page.
    void ShowNewestReport();
    // The examinee item with this ExamerID at or after `start` (its following
    // siblings and their children included); null for 0 or when there is none.
    QTreeWidgetItem* FindExamerItem(QTreeWidgetItem* start, int examerId) const;
    // Asks for the report page with the measurement's pages in place of this page.
    void OpenReportPage(int measId);

    void OnTvnSelchangedTree();
    void OnBnClickedAddExamer();
    void OnBnClickedEditExamer();
    void OnBnClickedDeleteExamer();
    void OnBnClickedSearch();
    void OnBnClickedAddGroup();
    void OnBnClickedEditGroup();
    void OnBnClickedDeleteGroup();

    QTreeWidget* m_tree = nullptr;
    CTabPage1 m_tabPage1;

signals:
    // The report pages of this measurement are written: the list page is to
    // be hidden and the report page to load them and be shown.
    void reportReady(int measId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidgetItem* SelectedItem() const;
    // Reveals and selects the item (null clears the selection) and focuses the tree.
    void SelectItem(QTreeWidgetItem* item);

    QFrame* m_frame = nullptr;
    QGroupBox* m_boxExamer = nullptr;
    QGroupBox* m_boxGroup = nullptr;
    QPushButton* m_buttons[7] = {}; // 1012 to 1018
};
