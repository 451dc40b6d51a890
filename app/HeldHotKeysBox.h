#pragma once

#include <vector>

#include "app/hotkeys/GlobalHotKeys.h"

class QWidget;

// Tells the user which hot keys another program holds, so that they press the buttons instead.
void ShowHeldHotKeysBox(QWidget* parent, const std::vector<HotKey>& held);
