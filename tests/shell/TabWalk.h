#pragma once
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <vector>

// The numbered control that holds the keyboard focus now (the focus may sit
// on a part of it, such as a date field's line edit); 0 for none.
inline int FocusedControl(const QWidget* window)
{
    for (const QWidget* w = QApplication::focusWidget(); w && w != window; w = w->parentWidget()) {
        if (const int id = ui::ControlId(w))
            return id;
    }
    return 0;
}

// Shows `window`, makes it the active window, puts the focus on control
// `from` and presses `key` (Tab or Backtab) `presses` times as the keyboard
// does; the ids the focus visits, `from` first.
inline std::vector<int> TabWalk(QWidget& window, int from, Qt::Key key, int presses)
{
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* start = ui::FindControl<QWidget>(&window, from);
    EXPECT_NE(start, nullptr) << from;
    if (!start)
        return {};
    start->setFocus(Qt::OtherFocusReason);
    std::vector<int> visited{FocusedControl(&window)};
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        visited.push_back(FocusedControl(&window));
    }
    return visited;
}

// The window's tab order is `order`: forward from the first stop round to it
// again, and backward from the last.
inline void ExpectTabOrder(QWidget& window, const std::vector<int>& order)
{
    std::vector<int> forward = order;
    forward.push_back(order.front());
    EXPECT_EQ(TabWalk(window, order.front(), Qt::Key_Tab, static_cast<int>(order.size())), forward);
    std::vector<int> backward(order.rbegin(), order.rend());
    backward.push_back(order.back());
    EXPECT_EQ(TabWalk(window, order.back(), Qt::Key_Backtab, static_cast<int>(order.size())), backward);
}
