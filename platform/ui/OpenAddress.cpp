#include "platform/ui/OpenAddress.h"

#include "app/res/StringTable.h"
#include "platform/base/Messages.h"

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
        std::string text = res::LoadString(kIdsCannotOpen);
        if (const auto at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, address.toString().toStdString());
        base::ShowMessage(text);
    }
    return opened;
}

} // namespace ui
