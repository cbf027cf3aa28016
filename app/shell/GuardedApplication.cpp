/*
 * Installs a catch-all around every event delivery, so an exception escaping a handler is shown to
 * the user and the event counts as unhandled instead of ending the program.
 */
#include "app/shell/GuardedApplication.h"

#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"
#include "platform/db/Error.h"

#include <exception>

namespace {
constexpr int kIdsUnexpectedError = 61295;
} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return Deliver([&] { return QApplication::notify(receiver, event); });
}

bool GuardedApplication::Deliver(const std::function<bool()>& delivery)
{
    try {
        return delivery();
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
    } catch (const std::exception& e) {
        base::ShowMessage(res::LoadString(kIdsUnexpectedError) + "\r\n(" + e.what() + ")");
    } catch (...) {
        base::ShowMessage(res::LoadString(kIdsUnexpectedError));
    }
    // Reached only after a catch.
    return false;
}
