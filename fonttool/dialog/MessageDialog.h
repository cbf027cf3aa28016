#pragma once
#include "fonttool/dialog/MessageRequest.h"

#include <QMessageBox>

class QTranslator;

namespace corvelle::dialog {

// The tool's message box for one request: its caption, text, icon and buttons.
// Retry is the default button; Esc and closing the window cancel a question.
class MessageDialog : public QMessageBox {
public:
    explicit MessageDialog(const MessageRequest& request);

    // Sounds when asked to, shows the box until it is answered and gives the
    // pressed button as the helper's exit code.
    int Ask();

    // Qt's own texts, the buttons among them, from Qt's Japanese catalogue
    // when `japanese`; false when there is nothing to load.
    static bool LoadTranslation(QTranslator& translator, bool japanese);

private:
    bool sound_;
};

} // namespace corvelle::dialog
