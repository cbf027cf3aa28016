#include "platform/base/Settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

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

bool WriteSetting(const std::string& key, const std::string& value)
{
    QSettings settings(QString::fromStdString(SettingsPath()), QSettings::IniFormat);
    settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace base
