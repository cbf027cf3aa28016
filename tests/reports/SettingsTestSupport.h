#pragma once
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace settingstest {

// The first column of every row the query gives, as text.
inline std::vector<std::string> Column(const std::string& sql, const std::vector<db::Variant>& params = {})
{
    CAdoDatabase db(true);
    std::vector<std::string> values;
    if (!db.Open("Data.dll") || !db.OpenRecordset(sql, params)) {
        ADD_FAILURE() << "query failed: " << sql;
        return values;
    }
    for (; !db.m_pRecordset->IsEOF(); db.m_pRecordset->MoveNext())
        values.push_back(db.m_pRecordset->GetCollect(0).ToString());
    return values;
}

inline std::string One(const std::string& sql, const std::vector<db::Variant>& params = {})
{
    const std::vector<std::string> values = Column(sql, params);
    return values.empty() ? std::string("<no row>") : values.front();
}

inline void Exec(const std::string& sql)
{
    CAdoDatabase db(true);
    ASSERT_TRUE(db.Open("Data.dll") && db.Execute(sql)) << sql;
}

// Texts of the messages shown since the last call.
inline std::vector<std::string> Messages()
{
    std::vector<std::string> texts;
    for (const auto& m : base::TakeRecordedMessages())
        texts.push_back(m.text);
    return texts;
}

// Shows the dialog as the active window, so clicks move the focus as they would.
inline void ShowActive(QDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// A mouse click on a cell of a list.
inline void ClickCell(QAbstractItemView* list, int row, int column)
{
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Types the text into the widget as key presses (a line break as Return).
inline void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The database out of the way, as if it could not be opened.
inline void HideDatabase()
{
    std::filesystem::rename("Data.dll", "Data.dll.away");
}

} // namespace settingstest
