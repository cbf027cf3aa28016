/*
 * Builds the frame shared by the backup and restore dialogs into a given dialog and hands back the
 * controls the caller drives later: caption, percentage label, progress bar and the two buttons.
 * ProgressPercent turns a bar position into the label's text, so the caller sets both from one
 * step count.
 */
#include "app/shell/ProgressDialogLayout.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Resources.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSmallPicture = 111;
constexpr int kDialogIcon = 106;
// Twenty steps of five percent each fill the bar to 100%.
constexpr int kSteps = 20;
} // namespace

ProgressDialogControls BuildProgressDialog(QDialog& dialog, const QString& title, const QString& caption,
                                           const ProgressDialogIds& ids, QWidget* extra)
{
    dialog.setWindowTitle(title);
    dialog.setFont(ui::DialogFont());
    const QIcon icon = ui::LoadIcon(kDialogIcon);
    if (!icon.isNull())
        dialog.setWindowIcon(icon);

    ProgressDialogControls c;
    // Every widget is parented to the dialog, which owns and deletes it.
    auto* picture = new QLabel(&dialog);
    picture->setPixmap(ui::LoadBitmap(ids.picture));
    picture->setAlignment(Qt::AlignTop);

    auto* smallPicture = new QLabel(&dialog);
    smallPicture->setPixmap(ui::LoadBitmap(kSmallPicture));
    c.caption = new QLabel(caption, &dialog);
    ui::SetControlId(c.caption, ids.captionId);
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(smallPicture);
    captionRow->addWidget(c.caption, 1);

    auto* finish = new QLabel(QStringLiteral("フィニッシュ:"), &dialog);
    c.percent = new QLabel(ProgressPercent(0), &dialog);
    ui::SetControlId(c.percent, ids.percentId);
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(finish);
    percentRow->addWidget(c.percent, 1);

    c.progress = new QProgressBar(&dialog);
    ui::SetControlId(c.progress, ids.progressId);
    c.progress->setRange(0, kSteps);
    c.progress->setValue(0);
    c.progress->setTextVisible(false);

    auto* right = new QVBoxLayout;
    right->addLayout(captionRow);
    right->addLayout(percentRow);
    right->addWidget(c.progress);
    if (extra)
        right->addWidget(extra);
    // The stretch keeps the right-hand controls packed at the top when the picture is taller.
    right->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(right, 1);

    auto* line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    c.ok = new QPushButton(QStringLiteral("開始"), &dialog);
    // Buttons carry ids 1 and 2, read through their control ids.
    ui::SetControlId(c.ok, 1);
    c.ok->setDefault(true);
    c.cancel = new QPushButton(QStringLiteral("閉じる"), &dialog);
    ui::SetControlId(c.cancel, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(c.ok);
    buttons->addWidget(c.cancel);

    // Giving the dialog this layout takes ownership of the nested layouts added to it.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    dialog.setMinimumWidth(420);
    return c;
}

QString ProgressPercent(int position)
{
    // Position 7 gives "35%", position 20 gives "100%"; no range check, so out-of-range positions
    // give out-of-range percentages.
    return QString::number(position * 5) + QLatin1Char('%');
}
