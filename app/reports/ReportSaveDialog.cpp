#include "app/reports/ReportSaveDialog.h"

#include "platform/ui/Resources.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace {
constexpr int kReportText = 61254;
constexpr int kSaveTitle = 61255;
} // namespace

QString ChooseReportSavePath(QWidget* parent, const QString& extension, const QString& filterName)
{
    QFileDialog dialog(parent, ui::LoadText(kSaveTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filterName + QStringLiteral(" (*.") + extension + QStringLiteral(")"));
    // The Desktop is not created when it is missing; the dialog then opens where it can.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QDir(desktop).exists())
        dialog.setDirectory(desktop);
    dialog.selectFile(ui::LoadText(kReportText) + QStringLiteral(".") + extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WithPdfExtension(const QString& path)
{
    if (path.right(4).toLower() == QStringLiteral(".pdf"))
        return path;
    return path + QStringLiteral(".pdf");
}
