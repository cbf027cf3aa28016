#pragma once
#include <cstddef>

namespace corvelle {

// Most bytes one stream may inflate to (64 MiB unless changed; a report
// page's content is a few kilobytes); beyond it decoding fails, so that a
// small hostile stream cannot exhaust memory. A rewritten content stream is
// held to the same size.
std::size_t MaxInflatedBytes();
void SetMaxInflatedBytes(std::size_t bytes);

} // namespace corvelle
