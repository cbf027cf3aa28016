#pragma once
#include <QFont>

namespace ui {

// The dialogs' font: "MS Gothic" at 10 points (13 pixels), drawn with a
// Japanese Gothic font of this system where that font is missing.
QFont DialogFont();

// A copy of `base` with a font height as dialogs give it: a positive height is
// the character cell, a negative one the character itself, both in pixels;
// weight on the 100 to 900 scale (400 regular, 700 bold).
QFont FontWithHeight(const QFont& base, int height, int weight);

// Registers the stand-in for "MS Gothic" and makes DialogFont the application's font.
void InstallFonts();

} // namespace ui
