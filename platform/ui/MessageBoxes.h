#pragma once
#include "platform/base/Messages.h"

namespace ui {

// Makes base::ShowMessage show a real message box. Callable once a QApplication
// exists; from then on a message from any thread is shown on the GUI thread
// (a worker waits there for the answer). Uninstall before the application goes.
void InstallMessageHandler();
void UninstallMessageHandler();

// A message by string-table id; captionId 0 gives the default caption "エラー".
int MessageBoxById(int textId, int captionId = 0, unsigned flags = base::MbOk);

} // namespace ui
