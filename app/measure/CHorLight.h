#pragma once
#include <QWidget>

#include <vector>

// The scan page's level bar: a row of segments on black, dark green while
// waiting and bright green once lit. The bar keeps which segments are lit, so a
// repaint never loses them.
class CHorLight : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSegmentWidth = 5;
    static constexpr int kHeight = 24;

    explicit CHorLight(QWidget* parent = nullptr, int count = 41);

    // The bar's drawn size: 5 pixels per segment plus a 1-pixel border each side, by 24.
    QSize sizeHint() const override;

    // Back to the empty bar: no segment lit.
    void DrawSegments();
    // Lights segment c, counted from 1; a number outside 1..m_nCount is ignored.
    void LightSegment(int c);

    bool IsLit(int c) const;
    // How many segments are lit.
    int LitCount() const;

    const int m_nCount;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<bool> m_lit;
};
