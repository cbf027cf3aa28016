#include "platform/ui/MessageBoxes.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CaptionWidth.h"
#include "platform/ui/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

namespace ui {
namespace {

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

// The window a box belongs to: the dialog that holds the input (the top
// modal one, whichever window has the focus), else the active window, else
// the program's own visible main window. A box with an owner is kept above it
// by the window manager; one without can open behind a modal dialog, which
// then takes no input until the hidden box is answered.
QWidget* OwnerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowType() == Qt::Window)
            return top;
    }
    return nullptr;
}

// The answer of a box that goes away without a button pressed (its owner
// deleted, the event loops told to end, the session ending): a question is
// never taken as agreed.
int Unanswered(unsigned flags)
{
    switch (flags & 0xF) {
    case base::MbOk:
        return base::IdOk;
    case base::MbYesNo:
        return base::IdNo;
    default:
        return base::IdCancel;
    }
}

int ShowOnGuiThread(const std::string& text, const std::string& caption, unsigned flags)
{
    const int unanswered = Unanswered(flags);
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // On the heap: an owner closed and deleted while the box is open takes the box with it.
    QPointer<QMessageBox> box =
        new QMessageBox(IconFor(flags), QString::fromStdString(caption), shown, ButtonsFor(flags), OwnerWindow());
    // Texts such as "<<%s>>" are never mark-up; they can be selected and copied.
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KeepCaptionWhole(*box);
    const QIcon icon = LoadIcon(106);
    if (!icon.isNull())
        box->setWindowIcon(icon);
    for (const ButtonText& b : kButtons) {
        if (QAbstractButton* button = box->button(b.button)) {
            button->setText(QString::fromUtf8(b.text));
            button->setIcon(QIcon()); // plain buttons, as message boxes have
        }
    }
    box->exec();
    if (!box)
        return unanswered;
    const auto pressed = box->standardButton(box->clickedButton());
    delete box;
    for (const ButtonText& b : kButtons) {
        if (b.button == pressed)
            return b.result;
    }
    return unanswered;
}

int ShowAnywhere(const std::string& text, const std::string& caption, unsigned flags)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return Unanswered(flags);
    if (QThread::currentThread() == app->thread())
        return ShowOnGuiThread(text, caption, flags);
    int result = Unanswered(flags);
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
