#pragma once

namespace ui {

// Makes Qt's own dialogs, buttons and text-field menus speak Japanese: Qt's
// Japanese catalogues are loaded from the system's Qt translations, then the
// program's own for the texts they leave in English, and the default locale
// becomes Japanese, which the web engine also takes as its language when it
// starts. Call once the application object exists and before the first web
// page is made; later calls change nothing. Returns false when Qt's base
// catalogue is missing (the program then runs with Qt's English texts).
bool InstallJapanese();

} // namespace ui
