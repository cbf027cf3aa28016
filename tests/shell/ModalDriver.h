#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <string>

// Drives dialogs that a handler runs with exec(): `step` is called, from the
// dialog's own event loop, with the next modal dialog that comes up over
// `below`. The step must end that dialog. When none comes up within two
// seconds the test fails and nothing is called.
inline void WhenModal(std::function<void(QDialog*)> step, QWidget* below = nullptr)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, step = std::move(step), below] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const bool found = dialog && dialog != below && dialog->isVisible();
        if (!found && clock->elapsed() < 2000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (found)
            step(dialog);
        else
            ADD_FAILURE() << "no modal dialog came up";
    });
    timer->start();
}

// The class of the next modal dialog over `below`, which is then closed unchanged.
inline void CloseNextModal(std::string& className, QWidget* below = nullptr)
{
    WhenModal(
        [&className](QDialog* dialog) {
            className = dialog->metaObject()->className();
            dialog->reject();
        },
        below);
}
