/*
 * Builds a Qt message box from one parsed request and turns the pressed button into the helper's
 * exit code. The constructor sets the caption, plain text, icon and buttons; Ask beeps first when
 * the request asks for it and then runs the box modally. LoadTranslation fetches Qt's Japanese
 * catalogue, which main installs before it builds the box.
 */
#include "fonttool/dialog/MessageDialog.h"

#include "fonttool/DialogProtocol.h"
#include "platform/ui/CaptionWidth.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace corvelle::dialog {

MessageDialog::MessageDialog(const MessageRequest& request) : sound_(request.sound)
{
    setWindowTitle(request.caption);
    // Plain text shows markup characters in a message as they stand.
    setTextFormat(Qt::PlainText);
    setText(request.text);
    setIcon(request.error ? QMessageBox::Critical : QMessageBox::Information);
    if (request.retryCancel) {
        setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        setDefaultButton(QMessageBox::Retry);
        setEscapeButton(QMessageBox::Cancel);
    } else {
        setStandardButtons(QMessageBox::Ok);
        setDefaultButton(QMessageBox::Ok);
        // With Esc mapped to OK, closing a plain box answers OK.
        setEscapeButton(QMessageBox::Ok);
    }
    // The caption is long and the texts short: a box sized to its text cuts the title.
    ui::KeepCaptionWhole(*this);
}

int MessageDialog::Ask()
{
    if (sound_)
        QApplication::beep();
    switch (exec()) {
    case QMessageBox::Retry:
        return kExitRetry;
    case QMessageBox::Cancel:
        return kExitCancel;
    default:
        return kExitOk;
    }
}

bool MessageDialog::LoadTranslation(QTranslator& translator, bool japanese)
{
    // Gives false for English without loading anything, and also when the catalogue is not found.
    return japanese && translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace corvelle::dialog
