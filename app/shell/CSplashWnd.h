#pragma once
#include <QImage>
#include <QWidget>

// The splash picture (PNG 108), shown centred while the program starts.
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    CSplashWnd();

    // Shows the picture centred in the work area for `milliseconds`, then hides it.
    // Without a picture nothing is shown. Input is not handled meanwhile.
    void ShowFor(int milliseconds);

    QImage m_image;

protected:
    void paintEvent(QPaintEvent* event) override;
};
