#pragma once
#include <QPageLayout>
#include <QString>

class QPrinter;

namespace web {

// The printed page's header and footer, as the page-setup dialog stores them
// in the settings file ("PageSetup/header", "PageSetup/footer"). A value that
// was never written gives the default: the title with the page number as a
// Japanese desktop writes it, and the address with the date. One written empty
// prints nothing.
inline constexpr const char* kHeaderSetting = "PageSetup/header";
inline constexpr const char* kFooterSetting = "PageSetup/footer";
inline constexpr const char* kDefaultHeader = "&w&b&p / &P ページ";
inline constexpr const char* kDefaultFooter = "&u&b&d";

QString HeaderText();
QString FooterText();

// Paper, orientation and margins that every browser of the program prints
// with, changed by page setup (and by the print and preview dialogs) and kept
// beside the header and footer for the next run:
//   "PageSetup/paper"        the paper's standard name ("A4", "Letter", ...), or "Custom"
//   "PageSetup/paper_width", "PageSetup/paper_height"   in millimetres, portrait
//   "PageSetup/orientation"  "portrait" or "landscape"
//   "PageSetup/margin_left", "margin_top", "margin_right", "margin_bottom"   in millimetres
// A value that is missing or cannot be read gives its default, and a layout
// whose margins leave no room gives the whole default: A4 portrait with
// 19.05 mm margins.
QPageLayout CurrentPageLayout();
// False when the settings file could not be written; the layout then still
// holds until the program ends.
bool SetCurrentPageLayout(const QPageLayout& layout);
// Gives `printer` the current paper, orientation and margins.
void ApplyPageSetup(QPrinter& printer);

} // namespace web
