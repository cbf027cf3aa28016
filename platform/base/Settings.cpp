#include "platform/base/Settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

namespace base {

std::string SettingsPath()
{
    if (const char* env = std::getenv("QUILLANE_SETTINGS"); env && *env)
        return env;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    return (folder + QStringLiteral("/Quillane/quillane.ini")).toStdString();
}

std::string ReadSetting(const std::string& key, const std::string& fallback)
{
    QSettings settings(QString::fromStdString(SettingsPath()), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromStdString(key));
    if (!value.isValid())
        return fallback;
    return value.toString().toStdString();
}

namespace {

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string ReadVerbatimSetting(const std::string& key, const std::string& fallback)
{
    // "Group/Name" as the file writes it: [Group], then Name=...; a key without
    // a group belongs to [General], and deeper levels join with "\".
    const std::size_t slash = key.find('/');
    const std::string group = slash == std::string::npos ? std::string("General") : key.substr(0, slash);
    std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
    for (char& c : name) {
        if (c == '/')
            c = '\\';
    }

    std::ifstream in(SettingsPath(), std::ios::binary);
    std::string line;
    std::string section;
    std::optional<std::string> value;
    for (bool first = true; std::getline(in, line); first = false) {
        std::string_view text = TrimBlanks(line);
        if (first && text.substr(0, 3) == "\xEF\xBB\xBF")
            text = TrimBlanks(text.substr(3));
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            section = std::string(TrimBlanks(text.substr(1, text.size() - 2)));
            continue;
        }
        const std::size_t equals = text.find('=');
        if (section != group || equals == std::string_view::npos || TrimBlanks(text.substr(0, equals)) != name)
            continue;
        value = std::string(TrimBlanks(text.substr(equals + 1))); // the last one written counts
    }
    return value ? *value : fallback;
}

bool WriteSetting(const std::string& key, const std::string& value)
{
    QSettings settings(QString::fromStdString(SettingsPath()), QSettings::IniFormat);
    settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace base
