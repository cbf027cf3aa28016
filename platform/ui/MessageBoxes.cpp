#include "platform/ui/MessageBoxes.h"

#include "app/res/StringTable.h"
#include "platform/ui/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QThread>

namespace ui {
namespace {

// What a title bar takes beside its caption: the window's icon, three
// buttons and the margins between them.
constexpr int kTitleBarDecoration = 160;

struct ButtonText {
    QMessageBox::StandardButton button;
    const char* text;
    int result;
};

constexpr ButtonText kButtons[] = {
    {QMessageBox::Ok, "OK", base::IdOk},
    {QMessageBox::Cancel, "キャンセル", base::IdCancel},
    {QMessageBox::Abort, "中止(&A)", base::IdAbort},
    {QMessageBox::Retry, "再試行(&R)", base::IdRetry},
    {QMessageBox::Ignore, "無視(&I)", base::IdIgnore},
    {QMessageBox::Yes, "はい(&Y)", base::IdYes},
    {QMessageBox::No, "いいえ(&N)", base::IdNo},
};

QMessageBox::StandardButtons ButtonsFor(unsigned flags)
{
    switch (flags & 0xF) {
    case base::MbOkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case base::MbAbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case base::MbYesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case base::MbYesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case base::MbRetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconFor(unsigned flags)
{
    switch (flags & 0xF0) {
    case base::MbIconError:
        return QMessageBox::Critical;
    case base::MbIconQuestion:
        return QMessageBox::Question;
    case base::MbIconWarning:
        return QMessageBox::Warning;
    case base::MbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A box is made at least as wide as its title bar needs to show the whole
// caption beside the window's icon and buttons ("ヒント" over a short text).
void KeepCaptionWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int width = metrics.horizontalAdvance(box.windowTitle()) + kTitleBarDecoration;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

int ShowOnGuiThread(const std::string& text, const std::string& caption, unsigned flags)
{
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(IconFor(flags), QString::fromStdString(caption), shown, ButtonsFor(flags), QApplication::activeWindow());
    // Texts such as "<<%s>>" are never mark-up; they can be selected and copied.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    KeepCaptionWhole(box);
    const QIcon icon = LoadIcon(106);
    if (!icon.isNull())
        box.setWindowIcon(icon);
    for (const ButtonText& b : kButtons) {
        if (QAbstractButton* button = box.button(b.button)) {
            button->setText(QString::fromUtf8(b.text));
            button->setIcon(QIcon()); // plain buttons, as message boxes have
        }
    }
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const ButtonText& b : kButtons) {
        if (b.button == pressed)
            return b.result;
    }
    // Closed without a button: what Esc means for these buttons.
    return (flags & 0xF) == base::MbOk ? base::IdOk : base::IdCancel;
}

int ShowAnywhere(const std::string& text, const std::string& caption, unsigned flags)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return base::IdCancel;
    if (QThread::currentThread() == app->thread())
        return ShowOnGuiThread(text, caption, flags);
    int result = base::IdCancel;
    QMetaObject::invokeMethod(
        app, [&] { result = ShowOnGuiThread(text, caption, flags); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace

void InstallMessageHandler()
{
    base::SetMessageHandler(ShowAnywhere);
}

void UninstallMessageHandler()
{
    base::SetMessageHandler({});
}

int MessageBoxById(int textId, int captionId, unsigned flags)
{
    return base::ShowMessage(res::LoadString(textId), captionId ? res::LoadString(captionId) : std::string(), flags);
}

} // namespace ui
