#include "platform/ui/Translations.h"

#include "platform/ui/QtDialogTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

namespace {

// Qt names files' kinds ("Folder", "txt File") under a context its Japanese
// catalogue does not have yet; the catalogue has the same texts under the file
// dialog's context, where they stood before.
class FileKindTexts : public QTranslator {
public:
    FileKindTexts(const QTranslator* base, QObject* parent) : QTranslator(parent), m_base(base) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        (void)disambiguation;
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return m_base->translate("QFileDialog", source, nullptr, n);
    }

private:
    const QTranslator* m_base;
};

bool LoadCatalogues()
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);

    // The catalogues of the Qt modules the program uses; any but the base one
    // may be missing from a system, and then its few texts stay English.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QCoreApplication* app = QCoreApplication::instance();
    const QTranslator* base = nullptr;
    for (const char* module : {"qtbase", "qtmultimedia", "qtwebengine"}) {
        auto* catalogue = new QTranslator(app);
        if (catalogue->load(japanese, QString::fromLatin1(module), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(catalogue)) {
            if (qstrcmp(module, "qtbase") == 0)
                base = catalogue;
        } else {
            delete catalogue;
        }
    }
    if (!base)
        return false;
    QCoreApplication::installTranslator(new FileKindTexts(base, app));
    // Asked before Qt's, for the few texts of its dialogs Qt leaves in English.
    QCoreApplication::installTranslator(new QtDialogTexts(app));
    return true;
}

} // namespace

bool InstallJapanese()
{
    // Once per process: the catalogues stay installed for the application's life.
    static const bool installed = LoadCatalogues();
    return installed;
}

} // namespace ui
