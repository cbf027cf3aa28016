/*
 * DialogFont asks for one family and lists the others to be used in turn where it is missing.
 * InstallFonts registers the same list as substitutions and sets the font application-wide.
 * FontWithHeight derives sized and weighted copies of a base font.
 */
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QStringList>

namespace ui {
namespace {
const QString kDialogFamily = QStringLiteral("MS Gothic");
const QStringList kStandIns = {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"), QStringLiteral("Noto Sans CJK JP")};
} // namespace

QFont DialogFont()
{
    QFont font;
    font.setFamilies(QStringList{kDialogFamily} + kStandIns);
    font.setPixelSize(13);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont FontWithHeight(const QFont& base, int height, int weight)
{
    QFont font = base;
    // The stand-in font has no internal leading, so cell and character height agree.
    const int pixels = height < 0 ? -height : height;
    // A height of 0 keeps the base font's size.
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

void InstallFonts()
{
    QFont::insertSubstitutions(kDialogFamily, kStandIns);
    QApplication::setFont(DialogFont());
}

} // namespace ui
