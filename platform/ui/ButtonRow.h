#pragma once
#include <QFont>
#include <QString>

#include <vector>

class QPushButton;

namespace ui {

// A page's row of push buttons, laid out for a wide page and drawn in to fit
// a narrow one (a 1024-pixel screen). Where the row has at least
// `designWidth` pixels from `origin`, every button keeps its place and width
// and the row keeps `font`. Where it has fewer, the buttons' offsets from
// `origin` and their widths shrink in proportion, and the font grows smaller,
// a pixel at a time, until every caption fits its button again.
struct ButtonRow {
    struct Place {
        QPushButton* button = nullptr;
        int x = 0;
        int width = 0;
    };

    std::vector<Place> places;
    int origin = 0;
    int designWidth = 0;
    QFont font;

    // Places the buttons at `top`, `height` high, in a row of `width` pixels from `origin`.
    void Fit(int width, int top, int height) const;
};

// The caption a button shows: its text without the "&" that marks a shortcut.
QString ShownCaption(const QPushButton& button);

// The width a push button needs to show its caption whole in `font`.
int CaptionRoom(const QPushButton& button, const QFont& font);

} // namespace ui
