#include "app/measure/CHorLight.h"

#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

const QColor kBlack(0, 0, 0), kDark(0, 85, 0), kGreen(0, 255, 0);

QImage Render(CHorLight& bar)
{
    QImage image(bar.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    bar.render(&image);
    return image;
}

TEST(LevelBar, DrawsFortyOneSegmentsOnBlackAndLightsThemOneByOne)
{
    WebApp(); // other tests of this binary build the frame, which holds web views
    CHorLight bar(nullptr, 41);
    EXPECT_EQ(bar.size(), QSize(207, 24));
    bar.LightSegment(1);
    bar.LightSegment(41);
    bar.LightSegment(0);  // outside the bar: ignored
    bar.LightSegment(42);
    EXPECT_EQ(bar.LitCount(), 2);

    const QImage image = Render(bar);
    // Segment j (from 0) shows its colour at x = 5j + 2 .. 5j + 4, y = 2 .. 21;
    // everything else of the bar is black.
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 207; ++x) {
            const int j = (x - 1) / 5;
            const bool inside = x >= 1 && j < 41 && (x - 1) % 5 >= 1 && (x - 1) % 5 <= 3 && y >= 2 && y <= 21;
            const QColor expected = !inside ? kBlack : (j == 0 || j == 40) ? kGreen : kDark;
            ASSERT_EQ(image.pixelColor(x, y), expected) << "x " << x << " y " << y;
        }
    }

    bar.DrawSegments();
    EXPECT_EQ(bar.LitCount(), 0);
    EXPECT_EQ(Render(bar).pixelColor(2, 2), kDark);
}

} // namespace
