#pragma once
#include "app/shell/CBarBtns.h"
#include "app/shell/CStusBar.h"
#include "platform/ui/ButtonRow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QSize>

#include <vector>

// A page's size in the frame on a screen of this size: below the command
// bar, above the status strip.
inline QSize PageOnScreen(int width, int height)
{
    return QSize(width, height - CBarBtns::kHeight - CStusBar::kHeight);
}

// Resizes a page and lets its views follow: a list sets its scroll bars
// over two rounds of posted events.
inline void ResizePage(QWidget& page, QSize size)
{
    page.resize(size);
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// The buttons of a row lie in turn between `left` and `right` without
// overlapping, and each shows its whole caption with room to spare.
inline void ExpectWholeRow(const std::vector<QPushButton*>& row, int left, int right)
{
    int end = left;
    for (const QPushButton* b : row) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_GE(b->x(), end);
        end = b->geometry().right() + 1;
        EXPECT_LE(end, right);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(ui::ShownCaption(*b)) + 8, b->width());
    }
}
