#pragma once

namespace base {

// Makes the process's character type locale UTF-8 when the environment asks
// for one that is not (LANG unset, "C", "POSIX"): file names with Japanese
// text, and the web engine's saved pages, depend on it. Only the character
// type changes; numbers never depend on the locale here anyway. Call before
// the application object is made, so child processes inherit it.
void EnsureUtf8Locale();

} // namespace base
