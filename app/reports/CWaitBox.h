#pragma once
#include <QDialog>
#include <QRect>
#include <QSize>

class QTimer;

// The small caption-less box that says "please wait" while a worker thread
// runs. It cannot be closed by hand: Enter, Esc and the window manager's
// close do nothing; the owner ends it from its timer once the worker is done.
// The worker never touches the box: it calls PostTimer, which starts the
// box's timer on the GUI thread.
class CWaitBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTextId = -1;

    explicit CWaitBox(QWidget* parent = nullptr);

public slots:
    void reject() override;

protected:
    // A box of another size: the frame fills `size`; the text stands at
    // `textRect` under the control number `textId`.
    CWaitBox(QWidget* parent, QSize size, QRect textRect, int textId);

    // Callable from any thread: after `periodMs` OnTimer(id) runs on the GUI thread.
    void PostTimer(int id, int periodMs);
    // The timer went off; the timer is stopped before this runs.
    virtual void OnTimer(int id) = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    int m_nTimerId = 0;
};
