#pragma once
#include <QString>

class QWidget;

// The save dialog of the report files (ZIP and PDF): titled "レポートの保存先",
// opening on the Desktop with "レポート.<extension>" proposed and the one
// filter "<filterName> (*.<extension>)"; it asks before overwriting a file.
// Returns the chosen path as the user gave it, or empty when cancelled.
QString ChooseReportSavePath(QWidget* parent, const QString& extension, const QString& filterName);

// The path of a PDF report: unchanged when it ends in ".pdf" in any letter
// case, otherwise with ".pdf" appended.
QString WithPdfExtension(const QString& path);
