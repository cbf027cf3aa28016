/*
 * Uses Qt's own dialog widgets instead of the platform's native dialog, so that showEvent can find
 * the side bar and splitter by name. Both static helpers set the accept mode and file mode, then
 * share Ask. Ask sets the filter and starting place, then runs the dialog modally.
 */
#include "platform/ui/FileDialog.h"

#include <QFileInfo>
#include <QListView>
#include <QSplitter>

#include <algorithm>

FileDialog::FileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption)
{
    // A native dialog has no child widgets, so showEvent would find nothing to widen.
    setOption(QFileDialog::DontUseNativeDialog);
    setViewMode(QFileDialog::List);
}

QString FileDialog::SaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter)
{
    FileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return dialog.Ask(path, filter);
}

QString FileDialog::OpenFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter)
{
    FileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.Ask(path, filter);
}

QString FileDialog::Ask(const QString& path, const QString& filter)
{
    setNameFilter(filter);
    // A folder opens as the starting directory; any other path is proposed as the file, in its
    // folder.
    if (QFileInfo(path).isDir())
        setDirectory(path);
    else
        selectFile(path);
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return selectedFiles().constFirst();
}

void FileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    // The side bar and the splitter beside it are named so in Qt's dialog.
    auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!sidebar || !splitter || splitter->count() != 2)
        return;
    // The widest place name, the frame on both sides and 4 pixels to spare.
    const int needed = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + 4;
    QList<int> sizes = splitter->sizes();
    // The side bar is only ever widened, never narrowed.
    if (sizes.value(0) >= needed)
        return;
    const int total = sizes.value(0) + sizes.value(1);
    // The extra width is taken from the second pane, so the total stays the same: 80 and 520 with
    // 120 needed become 120 and 480; std::max stops the second pane going negative.
    sizes = {needed, std::max(0, total - needed)};
    splitter->setSizes(sizes);
}
