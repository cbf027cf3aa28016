// corvelle-dialog: shows one message box of Corvelle and exits with the
// pressed button (fonttool/DialogProtocol.h).
#include "fonttool/DialogProtocol.h"
#include "fonttool/dialog/MessageDialog.h"
#include "fonttool/dialog/MessageRequest.h"

#include <QApplication>
#include <QTranslator>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace corvelle::dialog;
    // Takes the arguments after the program's name, or none when argc is 0. Parsing comes before
    // QApplication, so a bad call ends with kExitUsage without starting the GUI.
    const auto request = MessageRequest::Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!request) {
        std::cerr << "usage: " << kHelperName << ' ' << kCaption << " CAPTION " << kText << " TEXT [" << kIcon << ' '
                  << kInformation << '|' << kError << "] [" << kButtons << ' ' << kOk << '|' << kRetryCancel << "] ["
                  << kLanguage << ' ' << kEnglish << '|' << kJapanese << "] [" << kSound << "]\n";
        return kExitUsage;
    }
    // Qt's own options never get this far, since Parse rejects any option it does not know.
    QApplication application(argc, argv);
    // The translator stays installed for as long as main keeps it alive, and main outlives the
    // box.
    QTranslator translator;
    if (MessageDialog::LoadTranslation(translator, request->japanese))
        QApplication::installTranslator(&translator);
    MessageDialog box(*request);
    return box.Ask();
}
