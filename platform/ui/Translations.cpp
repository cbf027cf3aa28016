#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

namespace {

bool LoadCatalogues()
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);

    // The catalogues of the Qt modules the program uses; any but the base one
    // may be missing from a system, and then its few texts stay English.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool base = false;
    for (const char* module : {"qtbase", "qtmultimedia", "qtwebengine"}) {
        auto* catalogue = new QTranslator(QCoreApplication::instance());
        if (catalogue->load(japanese, QString::fromLatin1(module), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(catalogue)) {
            base = base || qstrcmp(module, "qtbase") == 0;
        } else {
            delete catalogue;
        }
    }
    return base;
}

} // namespace

bool InstallJapanese()
{
    // Once per process: the catalogues stay installed for the application's life.
    static const bool installed = LoadCatalogues();
    return installed;
}

} // namespace ui
