#pragma once
#include <QFileDialog>

// The program's file dialog: Qt's own, in Japanese with the catalogues of
// ui::InstallJapanese, listing the folder's names (the details view, with
// types and dates, is one click away), and with its side bar of places wide
// enough to show their names whole.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    FileDialog(QWidget* parent, const QString& caption);

    // The file to save to or to open, starting at `path` (a folder, or a file
    // to propose in its folder); empty when cancelled. Saving asks before it
    // writes over a file; opening takes only a file that exists.
    static QString SaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter);
    static QString OpenFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Ask(const QString& path, const QString& filter);
};
