/*
 * The examinee page: a tree of groups at the top level with their examinees as children, and the
 * records tab beside it. Each item keeps its database id under kItemDataRole. A selection change
 * enables the buttons and points the records tab at the examinee. Adding or editing an examinee
 * reloads the tree from "Data.dll" and selects the examinee again by id. Deletions, and group
 * edits and additions, change items in place. Report requests from the tab leave as reportReady.
 */
#include "app/shell/CChildList.h"

#include "app/reports/CProgress.h"
#include "app/shell/CAdoDatabase.h"
#include "app/shell/CEditClient.h"
#include "app/shell/CEditGroup.h"
#include "app/shell/CEditSearch.h"
#include "app/shell/ExamineeRules.h"
#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LinedTreeWidget.h"
#include "platform/ui/Resources.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

constexpr int kIconGroup = 119;
constexpr int kIconMale = 120;
constexpr int kIconFemale = 118;

// Indices into m_buttons, in the order of the captions and handlers; the control id is 1012 plus
// the index.
enum ButtonIndex { AddExamer, EditExamer, DeleteExamer, Search, AddGroup, EditGroup, DeleteGroup };

// child() and topLevelItem() give null past the last item, which ends the walk in FindExamerItem.
QTreeWidgetItem* NextSibling(QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* parent = item->parent())
        return parent->child(parent->indexOfChild(item) + 1);
    QTreeWidget* tree = item->treeWidget();
    return tree ? tree->topLevelItem(tree->indexOfTopLevelItem(item) + 1) : nullptr;
}

} // namespace

CChildList::CChildList(QWidget* parent) : QWidget(parent), m_tabPage1(this)
{
    setAutoFillBackground(true);

    m_frame = new QFrame(this);
    ui::SetControlId(m_frame, 1166);
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // With lines and buttons, lines at the root too.
    m_tree = new LinedTreeWidget(this);
    ui::SetControlId(m_tree, kTreeId);
    m_tree->setFrameStyle(QFrame::NoFrame);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setIconSize(QSize(24, 24));
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CChildList::OnTvnSelchangedTree);

    m_boxExamer = new QGroupBox(QStringLiteral("Guest"), this);
    ui::SetControlId(m_boxExamer, 1025);
    m_boxGroup = new QGroupBox(QStringLiteral("Group"), this);
    ui::SetControlId(m_boxGroup, 1027);

    // Caption order follows ButtonIndex: four examinee buttons, then three group buttons.
    const char* captions[7] = {"追加", "修正", "削除", "檢索", "追加", "修正", "削除"};
    void (CChildList::*handlers[7])() = {
        &CChildList::OnBnClickedAddExamer, &CChildList::OnBnClickedEditExamer, &CChildList::OnBnClickedDeleteExamer,
        &CChildList::OnBnClickedSearch,    &CChildList::OnBnClickedAddGroup,   &CChildList::OnBnClickedEditGroup,
        &CChildList::OnBnClickedDeleteGroup,
    };
    for (int i = 0; i < 7; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        ui::SetControlId(m_buttons[i], 1012 + i);
        m_buttons[i]->setAutoDefault(false);
        connect(m_buttons[i], &QPushButton::clicked, this, handlers[i]);
    }

    // Reports asked for in the tab take the same path as ShowNewestReport.
    connect(&m_tabPage1, &CTabPage1::reportReady, this, &CChildList::OpenReportPage);
    m_tabPage1.show();
    LoadTree();
}

int CChildList::ItemData(const QTreeWidgetItem* item)
{
    // A null item, or one without data, gives 0, which no lookup here treats as an examinee.
    return item ? item->data(0, kItemDataRole).toInt() : 0;
}

void CChildList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The tree sits one pixel inside the sunken frame. The examinee and group boxes are stacked
    // below it, and the tab fills the right side from x = 263.
    m_frame->setGeometry(13, 9, 238, h - 128);
    m_tree->setGeometry(14, 10, 236, h - 130);
    m_boxExamer->setGeometry(13, h - 115, 238, 52);
    for (int k = 0; k < 4; ++k)
        m_buttons[k]->setGeometry(20 + 56 * k, h - 97, 56, 25);
    m_boxGroup->setGeometry(13, h - 60, 238, 52);
    for (int k = 0; k < 3; ++k)
        m_buttons[4 + k]->setGeometry(19 + 75 * k, h - 42, 75, 25);
    m_tabPage1.setGeometry(263, 9, w - 276, h - 18);
}

void CChildList::LoadTree()
{
    // Clearing the tree changes its selection without saying so.
    const bool hadSelection = !m_tree->selectedItems().isEmpty();
    m_tree->clear();
    // Calling the handler by hand disables the examinee buttons and clears the records tab.
    if (hadSelection)
        OnTvnSelchangedTree();

    const QIcon group = ui::LoadIcon(kIconGroup);
    const QIcon male = ui::LoadIcon(kIconMale);
    const QIcon female = ui::LoadIcon(kIconFemale);
    // Two objects because each holds one recordset: the group recordset stays open while each
    // group's examinees are queried.
    CAdoDatabase groups;
    if (!groups.Open("Data.dll") || !groups.OpenRecordset("SELECT * FROM GroupList ORDER BY GroupID"))
        return;
    db::Recordset& g = *groups.m_pRecordset;
    CAdoDatabase examinees;
    bool examineesOpen = false;
    try {
        for (; !g.IsEOF(); g.MoveNext()) {
            const int groupId = static_cast<int>(g.GetCollect("GroupID").ToInt());
            auto* groupItem =
                new QTreeWidgetItem(m_tree, QStringList{QString::fromStdString(g.GetCollect("Name").ToString())});
            groupItem->setIcon(0, group);
            groupItem->setData(0, kItemDataRole, groupId);

            // The examinee connection is opened on the first group only; with no groups it is
            // never opened. Any early return leaves the tree loaded up to that point.
            if (!examineesOpen && !(examineesOpen = examinees.Open("Data.dll")))
                return;
            if (!examinees.OpenRecordset("SELECT * FROM Examer WHERE GroupID=? ORDER BY ExamerID",
                                         {db::Variant::Integer(groupId)}))
                return;
            db::Recordset& e = *examinees.m_pRecordset;
            for (; !e.IsEOF(); e.MoveNext()) {
                auto* item =
                    new QTreeWidgetItem(groupItem, QStringList{QString::fromStdString(e.GetCollect("Name").ToString())});
                // A true Sex gives the male icon, anything else the female icon.
                item->setIcon(0, e.GetCollect("Sex").ToBool() ? male : female);
                item->setData(0, kItemDataRole, static_cast<int>(e.GetCollect("ExamerID").ToInt()));
            }
            // Each group's examinee recordset is closed before the next group's query reuses it.
            e.Close();
        }
    } catch (const db::Error& e) {
        // A file without a column the tree reads: the loading stops where it is.
        base::ShowMessage(e.Description());
    }
}

QTreeWidgetItem* CChildList::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void CChildList::OnTvnSelchangedTree()
{
    QTreeWidgetItem* item = SelectedItem();
    // Anything that is not an examinee, including no selection, enables the group buttons. Their
    // handlers check the item again.
    const bool examinee = item && item->parent() && ItemData(item) != 0;
    m_buttons[EditExamer]->setEnabled(examinee);
    m_buttons[DeleteExamer]->setEnabled(examinee);
    m_buttons[EditGroup]->setEnabled(!examinee);
    m_buttons[DeleteGroup]->setEnabled(!examinee);
    // An id of 0 clears the tab.
    ShowExamer(examinee ? ItemData(item) : 0);
}

void CChildList::ShowExamer(int examerId)
{
    // The id is set before the repaint and the refill, so both use the new examinee.
    m_tabPage1.SetExamer(examerId);
    m_tabPage1.update();
    m_tabPage1.FillRecords();
}

QTreeWidgetItem* CChildList::FindExamerItem(QTreeWidgetItem* start, int examerId) const
{
    // An id of 0 matches nothing, so the caller clears the selection.
    if (examerId == 0)
        return nullptr;
    // A depth-first walk over start and every sibling after it, descending into each item's
    // children before moving on.
    for (QTreeWidgetItem* item = start; item; item = NextSibling(item)) {
        // Only examinees match: a group whose GroupID equals the id is passed by.
        if (item->parent() && ItemData(item) == examerId)
            return item;
        if (item->childCount() > 0) {
            if (QTreeWidgetItem* found = FindExamerItem(item->child(0), examerId))
                return found;
        }
    }
    return nullptr;
}

void CChildList::SelectItem(QTreeWidgetItem* item)
{
    if (item) {
        // The group is expanded so that the chosen examinee is visible.
        if (QTreeWidgetItem* parent = item->parent())
            parent->setExpanded(true);
        m_tree->setCurrentItem(item);
        m_tree->scrollToItem(item);
    } else {
        // Null clears both the current item and the selection, which disables the examinee buttons
        // through the selection handler.
        m_tree->setCurrentItem(nullptr);
        m_tree->clearSelection();
    }
    m_tree->setFocus();
}

void CChildList::OnBnClickedAddExamer()
{
    QTreeWidgetItem* item = SelectedItem();
    // The target group is the selected examinee's parent or the selected group; with nothing
    // selected the id passed is 0.
    QTreeWidgetItem* group = item && item->parent() ? item->parent() : item;
    CEditClient dialog;
    dialog.m_nGroupID = ItemData(group);
    if (dialog.exec() != QDialog::Accepted)
        return;
    LoadTree();
    // The dialog's m_nExamerID is looked up in the freshly loaded tree.
    SelectItem(FindExamerItem(m_tree->topLevelItem(0), dialog.m_nExamerID));
}

void CChildList::OnBnClickedEditExamer()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item || !item->parent() || ItemData(item) == 0)
        return;
    CEditClient dialog;
    dialog.m_nExamerID = ItemData(item);
    // The current group goes with the examinee, so the dialog can show or change it.
    dialog.m_nGroupID = ItemData(item->parent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    LoadTree();
    SelectItem(FindExamerItem(m_tree->topLevelItem(0), dialog.m_nExamerID));
}

void CChildList::OnBnClickedDeleteExamer()
{
    // Only an examinee: its item data would otherwise name measurements of someone else.
    QTreeWidgetItem* item = SelectedItem();
    if (!item || !item->parent())
        return;
    // Only an explicit Yes deletes: a question that went away unanswered is a No.
    if (base::ShowMessage(res::LoadString(61209, item->text(0).toStdString()), res::LoadString(61259), base::MbYesNo | base::MbIconQuestion) !=
        base::IdYes)
        return;
    // The measurements and the examinee go together or not at all.
    const db::Variant id = db::Variant::Integer(ItemData(item));
    CAdoDatabase db;
    // A failed open or begin returns before anything is deleted.
    if (!db.Open("Data.dll") || !db.BeginTrans())
        return;
    // Measurements go first. Any failing step, the commit included, rolls both deletions back, and
    // the tree item is kept.
    if (!db.Execute("delete from MeasData where ExamerID=?", {id}) ||
        !db.Execute("delete from Examer where ExamerID=?", {id}) || !db.CommitTrans()) {
        db.RollbackTrans();
        return;
    }
    // Deleting the item removes it from its group in the tree.
    delete item;
}

void CChildList::OnBnClickedSearch()
{
    CEditSearch dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The tree is not reloaded; an id that is absent or 0 clears the selection.
    SelectItem(FindExamerItem(m_tree->topLevelItem(0), dialog.m_nExamerID));
}

void CChildList::OnBnClickedAddGroup()
{
    CEditGroup dialog;
    // Without a group id nothing is added. The new group goes to the end of the top level without
    // reloading.
    if (dialog.exec() != QDialog::Accepted || dialog.m_nGroupID == 0)
        return;
    auto* item = new QTreeWidgetItem(m_tree, QStringList{dialog.m_strName});
    item->setIcon(0, ui::LoadIcon(kIconGroup));
    item->setData(0, kItemDataRole, dialog.m_nGroupID);
}

void CChildList::OnBnClickedEditGroup()
{
    QTreeWidgetItem* item = SelectedItem();
    // Only a top-level item with a nonzero id can be edited; its caption changes in place.
    if (!item || item->parent() || ItemData(item) == 0)
        return;
    CEditGroup dialog;
    dialog.m_nGroupID = ItemData(item);
    if (dialog.exec() == QDialog::Accepted)
        item->setText(0, dialog.m_strName);
}

void CChildList::OnBnClickedDeleteGroup()
{
    // Only a group: an examinee's item data is no GroupID.
    QTreeWidgetItem* item = SelectedItem();
    if (!item || item->parent())
        return;
    // A group that still has examinees is refused with message 61210, before any question is
    // asked.
    if (item->childCount() > 0) {
        base::ShowMessage(res::LoadString(61210));
        return;
    }
    if (base::ShowMessage(res::LoadString(61211, item->text(0).toStdString()), res::LoadString(61259), base::MbYesNo | base::MbIconQuestion) !=
        base::IdYes)
        return;
    CAdoDatabase db;
    // A single statement, so no transaction is used; on failure the item stays.
    if (!db.Open("Data.dll") ||
        !db.Execute("delete from GroupList where GroupID=?", {db::Variant::Integer(ItemData(item))}))
        return;
    delete item;
}

void CChildList::ShowNewestReport()
{
    // The list is refilled, and its first row is the one that is reported.
    m_tabPage1.FillRecords();
    QTableWidget* list = m_tabPage1.m_list;
    if (list->rowCount() == 0)
        return;
    // The first row's running number is set to "1".
    list->item(0, 0)->setText(QStringLiteral("1"));
    const QTableWidgetItem* idItem = list->item(0, CTabPage1::kMeasIdColumn);
    // The id is read from the first row's id column; a missing item gives 0.
    const int measId = idItem ? ReadLeadingInt(idItem->text().toStdString()) : 0;
    CProgress progress;
    progress.m_nMeasID = measId;
    // The report page opens only when the progress dialog is accepted.
    if (progress.exec() == QDialog::Accepted)
        OpenReportPage(measId);
}

void CChildList::OpenReportPage(int measId)
{
    // The client view owns the pages: it loads the report page and shows it in place of this one.
    emit reportReady(measId);
}
