#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <QStringList>
#include <cstdint>

// The name of a function key's keycode ("F9"), or empty for any other key.
QString functionKeyName(xcb_key_symbols_t* symbols, xcb_keycode_t code);

// A client of the X server apart from the program under test: its own raw connection, as another program has.
class OtherXClient {
public:
    OtherXClient();
    // Disconnecting ends its grabs and its window.
    ~OtherXClient();
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    bool connected() const;
    // Grabs the key on the root window with exactly these modifiers; false when the server refuses.
    bool grabKey(xcb_keysym_t keysym, uint16_t modifiers);
    // Maps a window of this client and gives it the keyboard focus; true once the server says it has it.
    bool focusOwnWindow();
    // The function keys pressed into this client so far, through its window or its grabs, oldest first.
    QStringList keysPressed();
    // The keyboard modifiers (XCB_MOD_MASK_*) in force now, lock states included.
    uint16_t modifiers();

private:
    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen = nullptr;
    xcb_key_symbols_t* m_symbols = nullptr;
    QStringList m_pressed;
};
