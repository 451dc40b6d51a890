#include "app/hotkeys/X11HotKeys.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
#include <QGuiApplication>
#include <QKeyCombination>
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

// The symbol of a key as Qt names it; none for the keys no binding of a desktop uses.
xcb_keysym_t keysymOf(Qt::Key key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis)
        return static_cast<xcb_keysym_t>(key);  // Latin-1: the symbol is the character
    static const std::pair<Qt::Key, xcb_keysym_t> named[] = {
        {Qt::Key_Escape, XK_Escape}, {Qt::Key_Tab, XK_Tab},        {Qt::Key_Backspace, XK_BackSpace},
        {Qt::Key_Return, XK_Return}, {Qt::Key_Enter, XK_KP_Enter}, {Qt::Key_Insert, XK_Insert},
        {Qt::Key_Delete, XK_Delete}, {Qt::Key_Pause, XK_Pause},    {Qt::Key_Print, XK_Print},
        {Qt::Key_Home, XK_Home},     {Qt::Key_End, XK_End},        {Qt::Key_Left, XK_Left},
        {Qt::Key_Up, XK_Up},         {Qt::Key_Right, XK_Right},    {Qt::Key_Down, XK_Down},
        {Qt::Key_PageUp, XK_Prior},  {Qt::Key_PageDown, XK_Next},
    };
    for (const auto& [qt, symbol] : named)
        if (qt == key)
            return symbol;
    return XK_VoidSymbol;
}

uint16_t modifiersOf(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Every keycode that gives the symbol on the current keyboard map; usually one.
std::vector<xcb_keycode_t> keycodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t symbol)
{
    std::vector<xcb_keycode_t> codes;
    if (xcb_keycode_t* list = xcb_key_symbols_get_keycode(symbols, symbol)) {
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
        const std::vector<xcb_keycode_t> codes = keycodesOf(symbols, keysymOf(key));
        if (grab(m_root, codes, 0)) {
            for (xcb_keycode_t code : codes)
                m_grabs.push_back({key, code});
        } else {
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
        ungrab(m_root, grab.code, 0);
    xcb_flush(m_connection);
    m_grabs.clear();
    m_held.clear();
    m_queue.setTarget(nullptr, nullptr);
    m_claimed = false;
}

bool X11HotKeys::heldElsewhere(QKeyCombination key)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
    const std::vector<xcb_keycode_t> codes = keycodesOf(symbols, keysymOf(key.key()));
    xcb_key_symbols_free(symbols);
    if (codes.empty())
        return false;
    const uint16_t modifiers = modifiersOf(key.keyboardModifiers());
    if (!grab(root, codes, modifiers))
        return true;
    for (xcb_keycode_t code : codes)
        ungrab(root, code, modifiers);
    xcb_flush(m_connection);
    return false;
}

bool X11HotKeys::grab(xcb_window_t root, const std::vector<xcb_keycode_t>& codes, uint16_t modifiers)
{
    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_keycode_t code : codes) {
        for (uint16_t locks : LockCombinations)
            cookies.push_back(xcb_grab_key_checked(m_connection, false, root, modifiers | locks, code,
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
    if (!granted)
        for (xcb_keycode_t code : codes)
            ungrab(root, code, modifiers);
    return granted;
}

void X11HotKeys::ungrab(xcb_window_t root, xcb_keycode_t code, uint16_t modifiers)
{
    for (uint16_t locks : LockCombinations)
        xcb_ungrab_key(m_connection, code, root, modifiers | locks);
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
