#pragma once

#include <QPointer>
#include <QShortcut>
#include <vector>

#include "app/hotkeys/GlobalHotKeys.h"

// Where no system-wide grab exists (Wayland), the keys are shortcuts that act while a window of this
// program is active.
class FocusHotKeys final : public GlobalHotKeys {
public:
    ~FocusHotKeys() override;

    std::vector<HotKey> claim(QWidget* window, std::function<void(HotKey)> onPress) override;
    void release() override;

private:
    // Guarded: the window deletes its shortcuts when it goes first.
    std::vector<QPointer<QShortcut>> m_shortcuts;
};
