#pragma once
#include <cstddef>
#include <cstdint>

namespace corvelle {

// Most bytes one stream may inflate to (64 MiB unless changed; a report
// page's content is a few kilobytes); beyond it decoding fails, so that a
// small hostile stream cannot exhaust memory. A rewritten content stream is
// held to the same size.
std::size_t MaxInflatedBytes();
void SetMaxInflatedBytes(std::size_t bytes);

// How far the streams of one kind in a file of `fileBytes` bytes may inflate,
// all of them together, so that a few kilobytes of inflating data cannot
// become gigabytes of work. Data read as objects (object streams, ToUnicode
// maps) costs far more than its bytes, and a sound file's compresses a few
// times over; content streams are only scanned, and compress well (a
// report's to about a tenth), so they may inflate to many times the file,
// and a small file's to the usual limit of one stream.
std::uint64_t ObjectDataBudget(std::uint64_t fileBytes);
std::uint64_t ContentBudget(std::uint64_t fileBytes);

} // namespace corvelle
