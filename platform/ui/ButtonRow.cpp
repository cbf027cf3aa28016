#include "platform/ui/ButtonRow.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Smaller than this, captions are no longer read at a glance.
constexpr int kSmallestFont = 11;

int Scaled(int length, double factor)
{
    return static_cast<int>(std::lround(length * factor));
}

} // namespace

QString ShownCaption(const QPushButton& button)
{
    const QString text = button.text();
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&&" shows one "&"; a lone "&" only underlines the next character.
        if (text[i] == QLatin1Char('&') && ++i >= text.size())
            break;
        shown += text[i];
    }
    return shown;
}

int CaptionRoom(const QPushButton& button, const QFont& font)
{
    // What the style puts around a push button's caption: its margin and frame on both sides.
    const QStyle* style = button.style();
    const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    return QFontMetrics(font).horizontalAdvance(ShownCaption(button)) + margins;
}

void ButtonRow::Fit(int width, int top, int height) const
{
    const double factor = width >= designWidth ? 1.0 : std::max(0, width) / static_cast<double>(designWidth);
    QFont shown = font;
    auto fits = [&] {
        return std::all_of(places.begin(), places.end(), [&](const Place& p) {
            return CaptionRoom(*p.button, shown) <= Scaled(p.width, factor);
        });
    };
    while (factor < 1.0 && shown.pixelSize() > kSmallestFont && !fits())
        shown.setPixelSize(shown.pixelSize() - 1);
    for (const Place& p : places) {
        p.button->setGeometry(origin + Scaled(p.x - origin, factor), top, Scaled(p.width, factor), height);
        p.button->setFont(shown);
    }
}

} // namespace ui
