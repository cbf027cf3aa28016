#pragma once
#include <QString>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The frame the backup and the restore dialog share: a picture on the left;
// at the right the caption beside a small picture, the label "フィニッシュ:"
// with the percentage, the progress bar (0 to 20, at 0) and any further
// controls; an etched line above "開始" (1) and "閉じる" (2). Every control
// carries its number; the dialog gets the dialog font and the small icon 106.
struct ProgressDialogIds {
    int picture = 0;
    int captionId = 0;
    int percentId = 0;
    int progressId = 0;
};

struct ProgressDialogControls {
    QLabel* caption = nullptr;
    QLabel* percent = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

ProgressDialogControls BuildProgressDialog(QDialog& dialog, const QString& title, const QString& caption,
                                           const ProgressDialogIds& ids, QWidget* extra = nullptr);

// The percentage text of a bar position: five percent a step.
QString ProgressPercent(int position);
