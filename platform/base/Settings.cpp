#include "platform/base/Settings.h"

#include "platform/base/ReplacingFile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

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

// The lines of a settings file as they stand, without their "\n"; none when
// the file cannot be read.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Where a key stands among the lines: the last line that sets `name` inside
// a section `group`, and the last non-blank line of the last such section.
struct Place {
    std::optional<std::size_t> key;
    std::optional<std::size_t> sectionEnd;
};

Place Locate(const std::vector<std::string>& lines, std::string_view group, std::string_view name)
{
    Place place;
    std::string section;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view text = TrimBlanks(lines[i]);
        if (i == 0 && text.substr(0, 3) == "\xEF\xBB\xBF")
            text = TrimBlanks(text.substr(3));
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            section = std::string(TrimBlanks(text.substr(1, text.size() - 2)));
            if (section == group)
                place.sectionEnd = i;
            continue;
        }
        if (section != group)
            continue;
        if (!text.empty())
            place.sectionEnd = i;
        const std::size_t equals = text.find('=');
        if (equals != std::string_view::npos && TrimBlanks(text.substr(0, equals)) == name)
            place.key = i;
    }
    return place;
}

std::string_view ValueOf(std::string_view line)
{
    line = TrimBlanks(line);
    return TrimBlanks(line.substr(line.find('=') + 1));
}

// The line, and its section, that QSettings writes for the key and value, so
// that QSettings reads the value back as written.
std::optional<std::pair<std::string, std::string>> IniLine(const std::string& key, const std::string& value)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    const QString path = scratch.filePath(QStringLiteral("one.ini"));
    {
        QSettings one(path, QSettings::IniFormat);
        one.setValue(QString::fromStdString(key), QString::fromStdString(value));
        one.sync();
        if (one.status() != QSettings::NoError)
            return std::nullopt;
    }
    std::string section;
    for (const std::string& line : ReadLines(path.toStdString())) {
        const std::string_view text = TrimBlanks(line);
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
            section = std::string(text.substr(1, text.size() - 2));
        else if (text.find('=') != std::string_view::npos)
            return std::pair{section, std::string(text)};
    }
    return std::nullopt;
}

// Replaces the file by these lines in one step, keeping its permissions (and
// a link to it a link); a new file is its owner's alone, since it may come
// to hold the password.
bool ReplaceLines(const std::string& path, const std::vector<std::string>& lines)
{
    const std::filesystem::path target(ResolveSaveTarget(path));
    std::error_code ec;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    ReplacingFile file(target.string(), FileAccess::Private);
    if (!file.ok())
        return false;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return WriteAll(file.fd(), text) && file.Commit();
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
    const std::vector<std::string> lines = ReadLines(SettingsPath());
    const Place place = Locate(lines, group, name); // the last one written counts
    return place.key ? std::string(ValueOf(lines[*place.key])) : fallback;
}

bool WriteSetting(const std::string& key, const std::string& value)
{
    // Only the key's own line changes: every other line, a password written
    // by hand among them, stays exactly as it was.
    const std::optional<std::pair<std::string, std::string>> written = IniLine(key, value);
    if (!written)
        return false;
    const auto& [group, line] = *written;
    const std::string name(TrimBlanks(std::string_view(line).substr(0, line.find('='))));
    const std::string path = SettingsPath();
    std::vector<std::string> lines = ReadLines(path);
    // Lines written keep the file's line ends: CR LF in a file written so.
    const std::string end = !lines.empty() && !lines.front().empty() && lines.front().back() == '\r' ? "\r" : "";
    const Place place = Locate(lines, group, name);
    if (place.key) {
        lines[*place.key] = line + end;
    } else if (place.sectionEnd) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*place.sectionEnd) + 1, line + end);
    } else {
        if (!lines.empty() && !TrimBlanks(lines.back()).empty())
            lines.push_back(end);
        lines.push_back("[" + group + "]" + end);
        lines.push_back(line + end);
    }
    return ReplaceLines(path, lines);
}

} // namespace base
