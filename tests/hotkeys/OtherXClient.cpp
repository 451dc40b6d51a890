/*
 * Holds a second, raw xcb connection to the X server, so a test can compete for keys and focus as
 * a separate program would. Key presses from its grabs and its focused window queue up on that
 * connection until keysPressed() drains them into m_pressed. If the connection fails, the
 * constructor leaves m_screen and m_symbols null, so callers check connected() before using the
 * methods that need them.
 */
#include "OtherXClient.h"

#include <X11/keysym.h>
#include <cstdlib>

QString functionKeyName(xcb_key_symbols_t* symbols, xcb_keycode_t code)
{
    // Column 0 is the keysym without Shift, so a key gets the same name whatever modifiers are
    // held.
    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, code, 0);
    if (keysym < XK_F1 || keysym > XK_F35)
        return {};
    // The keysyms from XK_F1 to XK_F35 are consecutive: XK_F9 - XK_F1 is 8, plus 1 gives "F9".
    return QStringLiteral("F%1").arg(keysym - XK_F1 + 1);
}

OtherXClient::OtherXClient() : m_connection(xcb_connect(nullptr, nullptr))
{
    if (!connected())
        return;
    // Xvfb has a single screen.
    m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_symbols = xcb_key_symbols_alloc(m_connection);
}

OtherXClient::~OtherXClient()
{
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
    // Runs after a failed connect too, since xcb_connect returns an object to be freed even then.
    xcb_disconnect(m_connection);
}

bool OtherXClient::connected() const
{
    return xcb_connection_has_error(m_connection) == 0;
}

bool OtherXClient::grabKey(xcb_keysym_t keysym, uint16_t modifiers)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
    if (!codes)
        return false;
    bool granted = true;
    // A keysym can sit on several keycodes, so each is grabbed. One refusal makes the result
    // false, but grabs already granted stay.
    for (const xcb_keycode_t* code = codes; *code != XCB_NO_SYMBOL; ++code) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, false, m_screen->root, modifiers, *code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            granted = false;
            std::free(error);
        }
    }
    std::free(codes);
    return granted;
}

bool OtherXClient::focusOwnWindow()
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, XCB_CW_EVENT_MASK, &events);
    // With no window manager on the display, the map and the focus take effect in request order.
    xcb_map_window(m_connection, window);
    // The server refuses focus to an unmapped window, hence the map request first.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    const bool focused = focus && focus->focus == window;
    std::free(focus);
    return focused;
}

QStringList OtherXClient::keysPressed()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit marks events sent by another client, so it is masked off before comparing.
        if ((event->response_type & ~0x80) == XCB_KEY_PRESS) {
            const QString name =
                functionKeyName(m_symbols, reinterpret_cast<xcb_key_press_event_t*>(event)->detail);
            if (!name.isEmpty())
                m_pressed << name;
        }
        std::free(event);
    }
    // The list is not cleared between calls, so a second F9 press brings its count to 2.
    return m_pressed;
}

uint16_t OtherXClient::modifiers()
{
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_screen->root), nullptr);
    // The low eight bits are the modifiers; mouse buttons sit above them. A failed query also
    // reads as 0.
    const uint16_t state = pointer ? pointer->mask & 0xff : 0;
    std::free(pointer);
    return state;
}
