#pragma once
#include <QPageLayout>
#include <QString>

namespace web {

// The printed page's header and footer, as the page-setup dialog stores them
// in the settings file ("PageSetup/header", "PageSetup/footer"). A value that
// was never written gives the default; one written empty prints nothing.
inline constexpr const char* kHeaderSetting = "PageSetup/header";
inline constexpr const char* kFooterSetting = "PageSetup/footer";
inline constexpr const char* kDefaultHeader = "&w&bPage &p of &P";
inline constexpr const char* kDefaultFooter = "&u&b&d";

QString HeaderText();
QString FooterText();

// Paper, orientation and margins that every browser of the program prints
// with, changed by page setup (and by the print and preview dialogs) for the
// rest of the run. Starts as A4 portrait with 19.05 mm margins.
QPageLayout CurrentPageLayout();
void SetCurrentPageLayout(const QPageLayout& layout);

} // namespace web
