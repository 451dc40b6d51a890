/*
 * Keeps the style settings as text values in an INI file or, on Windows, in the registry. The
 * object holds just a path and a format, and a QSettings is made from them for each read or write.
 * The public writers differ in their keys and in the failure message, and all go through write(),
 * which turns a store error into a Failure.
 */
#include "style/StyleStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/Errors.h"
#include "common/Text.h"

namespace {
// What a failed write says, the store's place put for %1: the style's own values are the font settings.
const QString FontSettingsNotSaved = QStringLiteral(u"无法保存字体设置到 %1");
const QString SettingNotSaved = QStringLiteral(u"无法保存设置到 %1");
}  // namespace

StyleStore::StyleStore(QString iniPath) : StyleStore(std::move(iniPath), QSettings::IniFormat) {}

StyleStore StyleStore::forCurrentUser()
{
#ifdef Q_OS_WIN
    return StyleStore(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
#else
    // An unset variable and an empty one both read as empty here, so both fall back to the home
    // directory.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return StyleStore(config + QStringLiteral("/Cuewright/Cuewright.conf"));
#endif
}

QString StyleStore::ReadStyleValue(const QString& name) const
{
    const QSettings settings(m_path, m_format);
    // A missing value and a stored empty one look the same to the caller; LoadCustomStyleFields
    // takes either as no saved colour.
    return settings.value(name).toString();
}

void StyleStore::WriteStyleValue(const QString& name, const QString& value) const
{
    write({{name, value}}, SettingNotSaved);
}

void StyleStore::WriteFirstRunDefaults() const
{
    // Existing values are overwritten without a check, so the caller decides when this runs. The
    // saved custom colour, name and size have other keys and stay as they are.
    write({{"srtFontColorD", QStringLiteral("#FFFFFF")},
           {"srtFontNameD", QStringLiteral(u"黑体")},
           {"srtFontSizeD", QStringLiteral("18")},
           {"srtFontPosLD", QString()},
           {"srtFontPosUD", QString()},
           {"srtDefault", QStringLiteral("1")},
           {"srtBord", QStringLiteral("bord0")},
           {"srtShad", QStringLiteral("Shad3")}},
          FontSettingsNotSaved);
}

void StyleStore::WriteStyleChoice(const QString& choice) const
{
    write({{"srtDefault", choice}}, FontSettingsNotSaved);
}

void StyleStore::WriteCurrentStyle(const QString& colorText, const QString& fontName, const QString& sizeText,
                                   const QString& leftText, const QString& topText) const
{
    write({{"srtFontColor", colorText},
           {"srtFontName", fontName},
           {"srtFontSize", sizeText},
           {"srtFontPosL", TrimBlanks(leftText)},
           {"srtFontPosU", TrimBlanks(topText)}},
          FontSettingsNotSaved);
}

void StyleStore::write(std::initializer_list<std::pair<QString, QString>> values,
                       const QString& failure) const
{
    // Only a file needs its directory made first. The result of mkpath is not looked at, since a
    // failure shows in the status below.
    if (m_format == QSettings::IniFormat)
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings settings(m_path, m_format);
    for (const auto& [name, value] : values)
        settings.setValue(name, value);
    // setValue may only cache the value; sync writes it out, so the status is meaningful only
    // afterwards.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Failure(failure.arg(m_path));
}
