#pragma once

#include "app/hotkeys/GlobalHotKeys.h"
#include "common/Log.h"

// A key held by another program is no reason to stop: its button still works by mouse.
inline void ReportUnclaimedHotKey(HotKey key)
{
    qCWarning(LogHotKeys).nospace() << "Hot key " << HotKeyName(key)
                                    << " is held by another program; use its button instead.";
}
