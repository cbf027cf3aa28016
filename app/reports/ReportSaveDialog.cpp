/*
 * Asks the user where to save a report file, offering a resource text plus the given extension,
 * placed on the Desktop when that folder exists; a separate helper appends ".pdf" to a path that
 * lacks it.
 */
#include "app/reports/ReportSaveDialog.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/Resources.h"

#include <QDir>
#include <QStandardPaths>

namespace {
constexpr int kReportText = 61254;
constexpr int kSaveTitle = 61255;
} // namespace

QString ChooseReportSavePath(QWidget* parent, const QString& extension, const QString& filterName)
{
    QString proposed = ui::LoadText(kReportText) + QStringLiteral(".") + extension;
    // The Desktop is not created when it is missing; the dialog then opens where it can.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QDir(desktop).exists())
        proposed = QDir(desktop).filePath(proposed);
    return FileDialog::SaveFileName(parent, ui::LoadText(kSaveTitle), proposed,
                                    filterName + QStringLiteral(" (*.") + extension + QStringLiteral(")"));
}

QString WithPdfExtension(const QString& path)
{
    // The comparison ignores case, so "Report.PDF" is returned unchanged while "Report" becomes
    // "Report.pdf".
    if (path.right(4).toLower() == QStringLiteral(".pdf"))
        return path;
    return path + QStringLiteral(".pdf");
}
