/*
 * Builds the group editor, which reads one GroupList row into its two boxes and writes name and
 * description back through SaveRegisterRow. exec runs Load first and returns Rejected without
 * showing when reading fails; OnBnClickedOk requires a name and accepts only after a successful
 * save.
 */
#include "app/shell/CEditGroup.h"

#include "app/shell/CAdoDatabase.h"
#include "app/shell/ExamineeRules.h"
#include "platform/base/Messages.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CEditGroup::CEditGroup(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("グループ情報"));
    const QIcon icon = ui::LoadIcon(106);
    if (!icon.isNull())
        setWindowIcon(icon);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_editName = new QLineEdit(this);
    ui::SetControlId(m_editName, 1069);
    m_editDescription = new QPlainTextEdit(this);
    ui::SetControlId(m_editDescription, 1071);
    // Tab leaves the description instead of typing a tab into it.
    m_editDescription->setTabChangesFocus(true);
    grid->addWidget(new QLabel(QStringLiteral("グループ名:"), this), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_editName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("注釈:"), this), 1, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(m_editDescription, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    ui::SetControlId(save, 1);
    // As the default button, Enter runs the save.
    save->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("閉じる(&E)"), this);
    ui::SetControlId(close, 2);
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &CEditGroup::OnBnClickedOk);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(420, 220);
}

int CEditGroup::exec()
{
    if (!Load())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool CEditGroup::Load()
{
    // 0 means adding: the boxes start empty and the database is not opened.
    if (m_nGroupID == 0)
        return true;
    CAdoDatabase db;
    // An open or query failure returns false without a message here.
    if (!db.Open("Data.dll") ||
        !db.OpenRecordset("SELECT * FROM GroupList WHERE GroupID=?", {db::Variant::Integer(m_nGroupID)}))
        return false;
    db::Recordset& rs = *db.m_pRecordset;
    try {
        // No row for the id leaves the boxes empty and the dialog still opens.
        if (!rs.IsEOF()) {
            const db::Variant name = rs.GetCollect("Name");
            // A null column leaves its box unchanged.
            if (!name.IsNull())
                m_editName->setText(QString::fromStdString(name.ToString()));
            const db::Variant description = rs.GetCollect("Description");
            if (!description.IsNull())
                m_editDescription->setPlainText(QString::fromStdString(description.ToString()));
        }
    } catch (const db::Error& e) {
        // A file without a column the editor reads: the editor does not open.
        base::ShowMessage(e.Description());
        return false;
    }
    rs.Close();
    return true;
}

void CEditGroup::OnBnClickedOk()
{
    // m_strName takes the box text even when the check below refuses it.
    m_strName = m_editName->text();
    const QString description = m_editDescription->toPlainText();
    if (m_strName.isEmpty()) {
        ui::MessageBoxById(61214);
        m_editName->setFocus();
        return;
    }

    // SaveRegisterRow gets m_nGroupID, where 0 means adding; an empty description is written as
    // empty text.
    const bool saved = SaveRegisterRow("GroupList", "GroupID", m_nGroupID, [&](db::Recordset& rs) {
        rs.PutCollect("Name", db::Variant::Text(m_strName.toStdString()));
        rs.PutCollect("Description", db::Variant::Text(description.toStdString()));
    });
    if (!saved)
        return;
    // Reached only after a successful write; a failed save keeps the dialog open.
    accept();
}
