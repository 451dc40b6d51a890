/*
 * Picks the key-claiming implementation by the Qt platform plugin in use at run time, within what
 * the build's system offers, and maps each key to its label and Qt code.
 */
#include "app/hotkeys/GlobalHotKeys.h"

#include <QGuiApplication>

#include "app/hotkeys/FocusHotKeys.h"
#if defined(Q_OS_WIN)
#include "app/hotkeys/Win32HotKeys.h"
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include "app/hotkeys/X11HotKeys.h"
#endif

std::unique_ptr<GlobalHotKeys> CreateGlobalHotKeys()
{
#if defined(Q_OS_WIN)
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        return std::make_unique<Win32HotKeys>();
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // A Unix build may also run under Wayland, where Qt has no X11 interface for the X11HotKeys
    // constructor to take its connection from.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11HotKeys>();
#endif
    // Wayland and the rest offer no system-wide grab to an ordinary client.
    return std::make_unique<FocusHotKeys>();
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
    // Reached only by a value outside the enum.
    return "?";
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
