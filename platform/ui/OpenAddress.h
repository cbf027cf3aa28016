#pragma once
#include <QUrl>

#include <functional>

namespace ui {

// Hands an address to the desktop's program for it: a "mailto:" address to
// the mail program, a web address to the web browser. When the desktop has
// none that takes it, the operator is told so in a message that shows the
// address, so that he can copy it. True when the address was handed over.
bool OpenAddress(const QUrl& address);

// How addresses reach the desktop; tests put their own in. An empty function
// restores the desktop's.
using AddressOpener = std::function<bool(const QUrl&)>;
void SetAddressOpener(AddressOpener opener);

} // namespace ui
