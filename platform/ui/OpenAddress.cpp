/*
 * Opens an address through a function the caller can replace, kept in one function-local static.
 * When that function is empty, QDesktopServices is used instead; a failure is reported in a
 * message.
 */
#include "platform/ui/OpenAddress.h"

#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"

#include <QDesktopServices>

#include <string>

namespace ui {
namespace {

constexpr int kIdsCannotOpen = 62171;

AddressOpener& Opener()
{
    static AddressOpener opener;
    return opener;
}

} // namespace

void SetAddressOpener(AddressOpener opener)
{
    Opener() = std::move(opener);
}

bool OpenAddress(const QUrl& address)
{
    const bool opened = Opener() ? Opener()(address) : QDesktopServices::openUrl(address);
    if (!opened) {
        // The string-table text gets the address filled in.
        base::ShowMessage(res::LoadString(kIdsCannotOpen, address.toString().toStdString()));
    }
    return opened;
}

} // namespace ui
