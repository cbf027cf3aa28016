#pragma once
#include <string>

namespace base {

// The program's own settings file (an INI file read through QSettings) in place
// of the registry: page setup (header, footer, paper, orientation, margins), the database password, the
// detector backend, the maker's web address. Its path is $QUILLANE_SETTINGS
// when set, else the user's configuration folder ("Quillane/quillane.ini").
std::string SettingsPath();

// Reads "Group/Name"; `fallback` when the file or the value is missing.
std::string ReadSetting(const std::string& key, const std::string& fallback = {});

// Reads "Group/Name" exactly as a person wrote it in the file: everything
// after the first "=" of its line, blanks around it dropped. Commas, quotes,
// backslashes, ";", "#" and "=" are part of the value; nothing is unquoted,
// unescaped or split into a list. For values typed by hand, such as the
// database password. `fallback` when the file or the value is missing.
std::string ReadVerbatimSetting(const std::string& key, const std::string& fallback = {});

// Writes "Group/Name"; false when the file cannot be written.
bool WriteSetting(const std::string& key, const std::string& value);

} // namespace base
