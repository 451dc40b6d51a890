#pragma once

#include <vector>

#include "app/hotkeys/GlobalHotKeys.h"

class QString;
class QWidget;

// Tells the user which hot keys another program holds, so that they press the buttons instead.
void ShowHeldHotKeysBox(QWidget* parent, const std::vector<HotKey>& held);
// Tells the user, in the same box, that the hot keys act only while this program's window is active, and why.
void ShowFocusOnlyHotKeysBox(QWidget* parent, const QString& reason);
