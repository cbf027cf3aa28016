#pragma once
#include <string>

namespace base {

// The program's own settings file (an INI file read through QSettings) in place
// of the registry: page-setup header and footer, the database password, the
// detector backend, the maker's web address. Its path is $QUILLANE_SETTINGS
// when set, else the user's configuration folder ("Quillane/quillane.ini").
std::string SettingsPath();

// Reads "Group/Name"; `fallback` when the file or the value is missing.
std::string ReadSetting(const std::string& key, const std::string& fallback = {});

// Writes "Group/Name"; false when the file cannot be written.
bool WriteSetting(const std::string& key, const std::string& value);

} // namespace base
