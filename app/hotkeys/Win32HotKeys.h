#pragma once

#include <QAbstractNativeEventFilter>
#include <optional>

#include "app/hotkeys/GlobalHotKeys.h"
#include "app/hotkeys/HotKeyQueue.h"
#include "app/hotkeys/Win32HotKeyApi.h"

// RegisterHotKey for the window; Windows posts WM_HOTKEY to it, which Qt's event dispatcher shows to
// native event filters before dispatching.
class Win32HotKeys final : public GlobalHotKeys, private QAbstractNativeEventFilter {
public:
    ~Win32HotKeys() override;

    std::vector<HotKey> claim(QWidget* window, std::function<void(HotKey)> onPress) override;
    void release() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::optional<Win32HotKeyApi::Claim> m_claim;
    HotKeyQueue m_queue;
};
