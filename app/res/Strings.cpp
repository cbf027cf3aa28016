#include "platform/base/StringTable.h"

namespace res {
namespace {
// One file per subsystem, so each keeps its own strings.
constexpr StringEntry kEntries[] = {
#include "app/res/strings/shell.inc"
#include "app/res/strings/measure.inc"
#include "app/res/strings/reports.inc"
};
} // namespace

const std::span<const StringEntry> kStringTable{kEntries};

} // namespace res
