#pragma once
#include <string>

namespace corvelle {

enum class Language { english, japanese };

// Japanese when the first set locale variable of LC_ALL, LC_MESSAGES and
// LANG begins with "ja"; English otherwise. Null or empty means unset.
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// A string of the tool's table in UTF-8 (line ends as CR LF); empty for an
// id the table does not have.
std::string LoadString(int id, Language language);
// The same with its line ends as LF, as a message shows it.
std::string LoadMessage(int id, Language language);

} // namespace corvelle
