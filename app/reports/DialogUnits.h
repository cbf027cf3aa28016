#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// The settings dialogs keep the layout of their dialog templates, which is
// written in dialog units of the dialog font (a character cell of 7 x 13
// pixels): four units across a character, eight down. Edges are converted
// one by one, so neighbouring controls stay flush.
namespace dlu {

inline constexpr int kCellWidth = 7;
inline constexpr int kCellHeight = 13;

inline int X(int units)
{
    return (units * kCellWidth + 2) / 4;
}

inline int Y(int units)
{
    return (units * kCellHeight + 4) / 8;
}

inline QRect Rect(int x, int y, int width, int height)
{
    return QRect(QPoint(X(x), Y(y)), QPoint(X(x + width) - 1, Y(y + height) - 1));
}

inline QSize Size(int width, int height)
{
    return QSize(X(width), Y(height));
}

} // namespace dlu
