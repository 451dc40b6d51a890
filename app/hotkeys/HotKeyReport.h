#pragma once

#include <cstdio>

#include "app/hotkeys/GlobalHotKeys.h"

// A key held by another program is no reason to stop: its button still works by mouse.
inline void ReportUnclaimedHotKey(HotKey key)
{
    std::fprintf(stderr, "Hot key %s is held by another program; use its button instead.\n", HotKeyName(key));
}
