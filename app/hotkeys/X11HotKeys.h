#pragma once

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <vector>

#include "app/hotkeys/GlobalHotKeys.h"
#include "app/hotkeys/HotKeyQueue.h"

// Grabs the keys on the X root window through Qt's own xcb connection, so the presses arrive among Qt's
// native events whichever client's window has the focus.
class X11HotKeys final : public GlobalHotKeys, private QAbstractNativeEventFilter {
public:
    X11HotKeys();
    ~X11HotKeys() override;

    std::vector<HotKey> claim(QWidget* window, std::function<void(HotKey)> onPress) override;
    void release() override;
    // Tried with a grab of its own, given back at once.
    bool heldElsewhere(QKeyCombination key) override;

private:
    struct Grab {
        HotKey key;
        xcb_keycode_t code;
    };

    // Grabs every keycode with the modifiers and each lock combination; false, with nothing left grabbed,
    // when refused.
    bool grab(xcb_window_t root, const std::vector<xcb_keycode_t>& codes, uint16_t modifiers);
    void ungrab(xcb_window_t root, xcb_keycode_t code, uint16_t modifiers);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    std::vector<Grab> m_grabs;
    // Keycodes whose press was taken, so their release is taken too.
    std::vector<xcb_keycode_t> m_held;
    HotKeyQueue m_queue;
    bool m_claimed = false;
};
