/*
 * Chooses how the hot keys are claimed, supplies the default answers of GlobalHotKeys and holds
 * the tables that turn a HotKey into its name, its description and its Qt key code. The build
 * decides which implementations exist, and the Qt platform plugin in use decides between them at
 * run time.
 */
#include "app/hotkeys/GlobalHotKeys.h"

#include <QGuiApplication>
#include <QKeyCombination>
#include <QString>

#include "app/hotkeys/FocusHotKeys.h"
#if defined(Q_OS_WIN)
#include "app/hotkeys/Win32HotKeys.h"
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include "app/hotkeys/PortalHotKeys.h"
#include "app/hotkeys/X11HotKeys.h"
#endif

std::unique_ptr<GlobalHotKeys> CreateGlobalHotKeys()
{
#if defined(Q_OS_WIN)
    // A Windows build running on another Qt platform plugin, such as offscreen, falls through to
    // FocusHotKeys.
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        return std::make_unique<Win32HotKeys>();
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // The test is on Qt's plugin, not on the desktop session: a program run through xcb inside a
    // Wayland session gets the X11 grabs.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11HotKeys>();
    // A Wayland client has no grab of its own; the desktop may offer the keys through its portal.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return std::make_unique<PortalHotKeys>();
#endif
    // The rest offer an ordinary client no system-wide keys.
    return std::make_unique<FocusHotKeys>();
}

QString GlobalHotKeys::trigger(HotKey key) const
{
    return QString::fromLatin1(HotKeyName(key));
}

QString GlobalHotKeys::focusOnlyReason() const
{
    return {};
}

bool GlobalHotKeys::heldElsewhere(QKeyCombination)
{
    return false;
}

const char* HotKeyName(HotKey key)
{
    switch (key) {
    case HotKey::F9:
        return "F9";
    case HotKey::F10:
        return "F10";
    case HotKey::F7:
        return "F7";
    case HotKey::F8:
        return "F8";
    }
    // Reached only by a value outside the enumeration, such as HotKey(4).
    return "?";
}

QString HotKeyDescription(HotKey key)
{
    switch (key) {
    case HotKey::F9:
        return QStringLiteral(u"本句起始时间");
    case HotKey::F10:
        return QStringLiteral(u"本句终止时间");
    case HotKey::F7:
        return QStringLiteral(u"修改");
    case HotKey::F8:
        return QStringLiteral(u"继续");
    }
    return {};
}

int QtKeyOf(HotKey key)
{
    switch (key) {
    case HotKey::F9:
        return Qt::Key_F9;
    case HotKey::F10:
        return Qt::Key_F10;
    case HotKey::F7:
        return Qt::Key_F7;
    case HotKey::F8:
        return Qt::Key_F8;
    }
    return Qt::Key_unknown;
}
