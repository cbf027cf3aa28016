#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace ui {

// Windows, dialogs and pages name their controls by number, as the rest of the
// program refers to them ("1011" is the list page's tree). The number is the
// control's objectName.
inline void SetControlId(QWidget* control, int id)
{
    control->setObjectName(QString::number(id));
}

// The number a control was given; 0 when it has none.
inline int ControlId(const QWidget* control)
{
    bool ok = false;
    const int id = control->objectName().toInt(&ok);
    return ok ? id : 0;
}

// The control with this number among the window's children (direct children
// first, then deeper); null when there is none or it is not a T.
template <typename T>
T* FindControl(const QObject* window, int id)
{
    return window ? window->findChild<T*>(QString::number(id)) : nullptr;
}

// A colour written as 0x00BBGGRR, the order the program's colour constants use.
inline QColor FromColorref(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace ui
