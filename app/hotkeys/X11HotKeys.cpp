#include "app/hotkeys/X11HotKeys.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/hotkeys/HotKeyReport.h"

namespace {

// Num Lock and Caps Lock are part of a key's modifier state, and a grab matches one state exactly: so each
// key is grabbed once per combination of them.
constexpr uint16_t LockModifiers = XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK;
constexpr std::array<uint16_t, 4> LockCombinations{0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK, LockModifiers};
// The keyboard modifiers among an event's state bits; the others are pointer buttons and the keyboard group.
constexpr uint16_t KeyboardModifiers = 0xff;

xcb_keysym_t keysymOf(HotKey key)
{
    switch (key) {
    case HotKey::F9:
        return XK_F9;
    case HotKey::F10:
        return XK_F10;
    case HotKey::F7:
        return XK_F7;
    case HotKey::F8:
        return XK_F8;
    }
    return XK_VoidSymbol;
}

// Every keycode that gives the key's symbol on the current keyboard map; usually one.
std::vector<xcb_keycode_t> keycodesOf(xcb_key_symbols_t* symbols, HotKey key)
{
    std::vector<xcb_keycode_t> codes;
    if (xcb_keycode_t* list = xcb_key_symbols_get_keycode(symbols, keysymOf(key))) {
        for (const xcb_keycode_t* code = list; *code != XCB_NO_SYMBOL; ++code)
            codes.push_back(*code);
        std::free(list);
    }
    return codes;
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    const xcb_window_t root = tree ? tree->root : XCB_NONE;
    std::free(tree);
    return root;
}

}  // namespace

X11HotKeys::X11HotKeys()
    : m_connection(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection())
{
}

X11HotKeys::~X11HotKeys()
{
    release();
}

std::vector<HotKey> X11HotKeys::claim(QWidget* window, std::function<void(HotKey)> onPress)
{
    release();
    // The root of the window's own screen, should the display have several.
    m_root = rootOf(m_connection, static_cast<xcb_window_t>(window->winId()));
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
    std::vector<HotKey> held;
    for (HotKey key : AllHotKeys) {
        if (!grab(key, keycodesOf(symbols, key))) {
            ReportUnclaimedHotKey(key);
            held.push_back(key);
        }
    }
    xcb_key_symbols_free(symbols);
    m_queue.setTarget(window, std::move(onPress));
    m_claimed = true;
    qApp->installNativeEventFilter(this);
    return held;
}

void X11HotKeys::release()
{
    if (!m_claimed)
        return;
    qApp->removeNativeEventFilter(this);
    for (const Grab& grab : m_grabs)
        ungrab(grab.code);
    xcb_flush(m_connection);
    m_grabs.clear();
    m_held.clear();
    m_queue.setTarget(nullptr, nullptr);
    m_claimed = false;
}

bool X11HotKeys::grab(HotKey key, const std::vector<xcb_keycode_t>& codes)
{
    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_keycode_t code : codes) {
        for (uint16_t locks : LockCombinations)
            cookies.push_back(xcb_grab_key_checked(m_connection, false, m_root, locks, code,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    // Every cookie is checked, or its error would stay queued on Qt's connection.
    bool granted = !codes.empty();
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            granted = false;  // BadAccess: another client grabbed this key and state first
            std::free(error);
        }
    }
    // A key that works only in some lock states would puzzle more than one that is plainly unavailable.
    for (xcb_keycode_t code : codes) {
        if (granted)
            m_grabs.push_back({key, code});
        else
            ungrab(code);
    }
    return granted;
}

void X11HotKeys::ungrab(xcb_keycode_t code)
{
    for (uint16_t locks : LockCombinations)
        xcb_ungrab_key(m_connection, code, m_root, locks);
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // A release has the layout of a press.
    const auto* keyEvent = static_cast<const xcb_key_press_event_t*>(message);
    if (type == XCB_KEY_RELEASE)
        return std::erase(m_held, keyEvent->detail) > 0;

    // With another modifier the key is not ours: it reached this client as an ordinary key of its own window.
    if ((keyEvent->state & KeyboardModifiers & ~LockModifiers) != 0)
        return false;
    const auto grab = std::find_if(m_grabs.begin(), m_grabs.end(),
                                   [&](const Grab& g) { return g.code == keyEvent->detail; });
    if (grab == m_grabs.end())
        return false;
    const HotKey key = grab->key;
    if (std::find(m_held.begin(), m_held.end(), keyEvent->detail) == m_held.end())
        m_held.push_back(keyEvent->detail);
    m_queue.post(key, keyEvent->time);
    return true;
}
