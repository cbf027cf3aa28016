/*
 * Tests how CBtnIcon draws its bitmaps, icon and caption in each state and how it tracks the
 * mouse, then checks CTabTitle's colours. SetUp puts an 8x8 pixmap of a single colour into
 * QPixmapCache under each of the four state ids. It then builds a 200x60 button with a 24 px font
 * on a 400x200 parent. Render paints the button over an image already filled with the owner
 * colour, so any area the button leaves unpainted shows that colour. Each test sets button fields
 * or sends events, renders, and checks single pixels or the centre of all pixels of one colour.
 */
#include "app/shell/CBtnIcon.h"
#include "app/shell/CTabTitle.h"

#include "platform/ui/Resources.h"
#include "tests/shell/QtApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

#include <memory>

namespace {

// Bitmaps of one colour each, put where the resource loader looks first.
constexpr int kNormal = 9001, kHover = 9002, kPressed = 9003, kDisabled = 9004;
// The owner and icon colours differ from every bitmap colour, so a pixel shows which source
// painted it.
const QColor kNormalColour(200, 0, 0), kHoverColour(0, 200, 0), kPressedColour(0, 0, 200),
    kDisabledColour(200, 200, 0), kOwnerColour(255, 0, 255), kIconColour(0, 255, 255);
// CentreOf and TopOf match exact colours, so a caption counts as found only where it is drawn in
// exactly one of these.
const QColor kText(51, 51, 51), kGreyText(180, 180, 180);

class ButtonDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        ui::InitResources();
        for (auto [id, colour] : {std::pair{kNormal, kNormalColour}, {kHover, kHoverColour}, {kPressed, kPressedColour},
                                  {kDisabled, kDisabledColour}}) {
            QPixmap pixmap(8, 8);
            pixmap.fill(colour);
            // Each id maps to its own pixmap in the cache, so the colour of any pixel shows which
            // state bitmap was drawn.
            QPixmapCache::insert(ui::ResourcePath(ui::ResKind::Bitmap, id), pixmap);
        }
        parent_ = std::make_unique<QWidget>();
        parent_->resize(400, 200);
        // The parent owns the button through Qt's parent-child ownership; parent_ deletes both at
        // teardown, so button_ is a non-owning pointer.
        button_ = new CBtnIcon(parent_.get());
        button_->resize(200, 60);
        button_->m_nBmpNormal = kNormal;
        button_->m_nBmpHover = kHover;
        button_->m_nBmpPressed = kPressed;
        button_->m_nBmpDisabled = kDisabled;
        QFont font = button_->font();
        font.setPixelSize(24);
        button_->setFont(font);
    }

    // The button drawn over what its owner painted.
    QImage Render()
    {
        // Format_RGB32 has no alpha channel, so comparing pixelColor with opaque QColor values is
        // exact.
        QImage image(button_->size(), QImage::Format_RGB32);
        image.fill(kOwnerColour);
        // Because DrawWindowBackground is left out, the button's own background is not filled
        // first, and the owner colour stays wherever the button paints nothing.
        button_->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    void Move(QPoint at, Qt::MouseButtons buttons)
    {
        // The event carries Qt::NoButton as its trigger and `buttons` as the buttons held down;
        // `at` is in button coordinates and may lie outside the button.
        QMouseEvent event(QEvent::MouseMove, at, button_->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(button_, &event);
    }

    static QIcon SolidIcon()
    {
        QPixmap pixmap(32, 32);
        pixmap.fill(kIconColour);
        return QIcon(pixmap);
    }

    // Horizontal and vertical centre of the pixels of one colour; (-1, -1) when none.
    static QPointF CentreOf(const QImage& image, QColor colour)
    {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        // Example: matches at (0,0) and (2,4) give (1,2); a colour with no match returns (-1,-1),
        // which the tests treat as absent.
        return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
    }

    // The first row holding a pixel of that colour; -1 when none.
    static int TopOf(const QImage& image, QColor colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return y;
        return -1;
    }

    std::unique_ptr<QWidget> parent_;
    CBtnIcon* button_ = nullptr;
};

// A disabled button shows the disabled bitmap even while hovered. A pressed button whose pressed
// id is 0 falls back to the hover or normal bitmap, depending on m_bHover.
TEST_F(ButtonDrawing, BitmapFollowsTheState)
{
    struct Case {
        const char* name;
        bool hover, down, disabled;
        int pressedId;
        QColor corner;
    } cases[] = {
        {"normal", false, false, false, kPressed, kNormalColour},
        {"hover", true, false, false, kPressed, kHoverColour},
        {"pressed", true, true, false, kPressed, kPressedColour},
        {"pressed without a pressed bitmap keeps hover", true, true, false, 0, kHoverColour},
        {"pressed without a pressed bitmap keeps normal", false, true, false, 0, kNormalColour},
        {"disabled", true, false, true, kPressed, kDisabledColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's one button is reused for every case, so each state field is set again on
        // every pass.
        button_->m_bHover = c.hover;
        button_->m_nBmpPressed = c.pressedId;
        button_->setDown(c.down);
        button_->setEnabled(!c.disabled);
        const QImage image = Render();
        EXPECT_EQ(image.pixelColor(2, 2), c.corner);
        // An 8x8 source that also covers a pixel near the far corner of the 200x60 button shows
        // the bitmap fills the whole button.
        EXPECT_EQ(image.pixelColor(197, 57), c.corner); // stretched over the whole button
    }
}

TEST_F(ButtonDrawing, DisabledWithoutBitmapDrawsOnlyGreyTextOverTheOwner)
{
    // With the disabled id at 0 no bitmap is drawn, so the owner colour shows at the corner and
    // the caption appears only in grey.
    button_->m_nBmpDisabled = 0;
    button_->setText(QStringLiteral("██"));
    button_->setEnabled(false);
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(2, 2), kOwnerColour);
    EXPECT_NE(CentreOf(image, kGreyText).x(), -1);
    EXPECT_EQ(CentreOf(image, kText).x(), -1);
}

TEST_F(ButtonDrawing, ADisabledOwnerKeepsTheButtonsLook)
{
    // The command bar is disabled as a whole during a scan; its buttons look as before.
    parent_->setEnabled(false);
    button_->setText(QStringLiteral("██"));
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(2, 2), kNormalColour);
    EXPECT_NE(CentreOf(image, kText).x(), -1);
}

TEST_F(ButtonDrawing, IconPlacementMovesTheText)
{
    button_->setText(QStringLiteral("██"));
    const QPointF plain = CentreOf(Render(), kText);
    ASSERT_NE(plain.x(), -1);
    // With no icon, the caption's centre sits within 2 px of the button's middle, x = 100.
    EXPECT_NEAR(plain.x(), 100, 2);

    button_->m_hIcon = SolidIcon();
    // Mode 0 puts the 32 px icon at x 10, centred vertically, so it spans x 10..41 and y 14..45.
    // The caption is centred in x 42..200, at 121.
    button_->m_nIconMode = 0;
    QImage image = Render();
    EXPECT_EQ(image.pixelColor(10, 14), kIconColour);  // (10, (60 - 32) / 2)
    EXPECT_EQ(image.pixelColor(41, 45), kIconColour);
    EXPECT_EQ(image.pixelColor(9, 30), kNormalColour);
    EXPECT_NEAR(CentreOf(image, kText).x(), 42 + (200 - 42) / 2.0, 2);

    button_->m_nIconMode = 1;
    // Mode 1 is checked on a 90 px high button. The icon is centred horizontally at y 21 and spans
    // x 84..115 and y 21..52.
    button_->resize(200, 90);
    image = Render();
    EXPECT_EQ(image.pixelColor(84, 21), kIconColour); // ((200 - 32) / 2, (90 - 48) / 2)
    EXPECT_EQ(image.pixelColor(115, 52), kIconColour);
    EXPECT_EQ(image.pixelColor(116, 52), kNormalColour);
    // The caption stands under the icon, never over it, centred in what is left.
    EXPECT_GT(TopOf(image, kText), 52);
    // The caption is centred in rows 53..89, around y 71.5.
    EXPECT_NEAR(CentreOf(image, kText).y(), (53 + 90) / 2.0, 2);
    EXPECT_NEAR(CentreOf(image, kText).x(), 100, 2);
    // Restores the 60 px height before the mode-2 check so that its text can be compared with
    // `plain`.
    button_->resize(200, 60);

    button_->m_nIconMode = 2; // no such placement: no icon, text unmoved
    image = Render();
    EXPECT_EQ(CentreOf(image, kIconColour).x(), -1);
    EXPECT_NEAR(CentreOf(image, kText).x(), plain.x(), 0.5);
}

TEST_F(ButtonDrawing, DisabledDrawsTheDisabledIconInGrey)
{
    button_->m_hIcon = SolidIcon();
    button_->setText(QStringLiteral("██"));
    button_->setEnabled(false);
    const QImage image = Render();
    // Only the icon colour's absence is checked: in the disabled state QIcon gives a pixmap that
    // differs from the solid source.
    EXPECT_EQ(CentreOf(image, kIconColour).x(), -1);
    EXPECT_NE(CentreOf(image, kGreyText).x(), -1);
}

TEST_F(ButtonDrawing, HoverFollowsTheMouse)
{
    Move(QPoint(50, 30), Qt::NoButton);
    // A move inside the button with no button held sets m_bHover to 1.
    EXPECT_EQ(button_->m_bHover, 1);
    EXPECT_EQ(Render().pixelColor(2, 2), kHoverColour);

    Move(QPoint(250, 30), Qt::NoButton); // outside, still tracked
    // A move outside the button clears hover while the button still receives the events.
    EXPECT_EQ(button_->m_bHover, 0);

    Move(QPoint(50, 30), Qt::NoButton);
    QEvent leave(QEvent::Leave);
    // A Leave event clears hover, and the next render shows the normal bitmap again.
    QApplication::sendEvent(button_, &leave);
    EXPECT_EQ(button_->m_bHover, 0);
    EXPECT_EQ(Render().pixelColor(2, 2), kNormalColour);
}

TEST_F(ButtonDrawing, EnteringWithTheLeftButtonHeldDoesNotHover)
{
    Move(QPoint(50, 30), Qt::LeftButton);
    // When the left button is held as the mouse enters, hover stays 0.
    EXPECT_EQ(button_->m_bHover, 0);
    // Hovered already, a held button still lets it leave.
    Move(QPoint(50, 30), Qt::NoButton);
    // Hover was set by the move before; a move outside with the left button held still clears it.
    Move(QPoint(250, 30), Qt::LeftButton);
    EXPECT_EQ(button_->m_bHover, 0);
}

TEST(TabTitle, LightBlueBarWithWhiteFrameAndWhiteText)
{
    TestApp();
    CTabTitle title;
    title.setText(QStringLiteral("█"));
    title.resize(160, 30);
    QImage image(title.size(), QImage::Format_RGB32);
    // A black background makes any pixel the title leaves unpainted show up against the expected
    // colours.
    image.fill(Qt::black);
    title.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255));    // white frame
    EXPECT_EQ(image.pixelColor(159, 29), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(5, 1), QColor(206, 223, 249));    // pale line under the top
    EXPECT_EQ(image.pixelColor(5, 15), QColor(132, 182, 255));   // fill
    // The one-character caption, centred in the 160x30 bar, covers its middle pixel.
    EXPECT_EQ(image.pixelColor(80, 15), QColor(255, 255, 255));  // text
}

} // namespace
