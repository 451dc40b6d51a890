#pragma once

#include <QSettings>
#include <QString>

// The style settings. Each operation opens the store afresh and syncs it before it returns,
// so runs of the program under one user always see the latest save.
class StyleStore {
public:
    // An INI file at this path (tests hand in a temporary one).
    explicit StyleStore(QString iniPath);
    // The user's own store: the registry values directly under HKEY_CURRENT_USER\Software on
    // Windows; elsewhere $XDG_CONFIG_HOME/Cuewright/Cuewright.conf (~/.config when unset).
    static StyleStore forCurrentUser();

    // The value's text; empty when it does not exist.
    QString ReadStyleValue(const QString& name) const;
    // Stores a value of its own, beside the style (a reaction time, a choice of the window's).
    void WriteStyleValue(const QString& name, const QString& value) const;
    void WriteFirstRunDefaults() const;
    void WriteStyleChoice(const QString& choice) const;
    // The positions are stored without leading and trailing blanks and control characters.
    void WriteCurrentStyle(const QString& colorText, const QString& fontName, const QString& sizeText,
                           const QString& leftText, const QString& topText) const;

    const QString& location() const { return m_path; }

private:
    StyleStore(QString path, QSettings::Format format) : m_path(std::move(path)), m_format(format) {}
    // Writes the values in order; a store that cannot be written throws Failure with the message, the
    // store's place put for its %1.
    void write(std::initializer_list<std::pair<QString, QString>> values, const QString& failure) const;

    QString m_path;
    QSettings::Format m_format;
};
