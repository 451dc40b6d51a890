/*
 * Registers the four keys with Windows, recognises their messages and undoes the registration. One
 * index means the same key in both tables here and in the Claim's arrays, and the Claim from
 * ClaimKeys() is what the later calls work from.
 */
#include "app/hotkeys/Win32HotKeyApi.h"

#include <windows.h>

namespace {

const char* const AtomNames[Win32HotKeyApi::KeyCount] = {"KvpHotKeyLeft", "KvpHotKeyRight", "KvpHotKeyF7",
                                                         "KvpHotKeyF8"};
const UINT VirtualKeys[Win32HotKeyApi::KeyCount] = {VK_F9, VK_F10, VK_F7, VK_F8};

}  // namespace

Win32HotKeyApi::Claim Win32HotKeyApi::ClaimKeys(void* window)
{
    Claim claim{window, {}, {}};
    for (int i = 0; i < KeyCount; ++i)
        claim.atoms[i] = GlobalAddAtomA(AtomNames[i]);
    for (int i = 0; i < KeyCount; ++i)
        claim.registered[i] =
            RegisterHotKey(static_cast<HWND>(window), claim.atoms[i], 0, VirtualKeys[i]) != FALSE;
    return claim;
}

int Win32HotKeyApi::PressedKey(const Claim& claim, const void* message)
{
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_HOTKEY || msg->hwnd != static_cast<HWND>(claim.window))
        return -1;
    for (int i = 0; i < KeyCount; ++i) {
        // WM_HOTKEY carries in wParam the identifier given to RegisterHotKey, here the atom; F7's
        // atom, for example, gives 2.
        if (msg->wParam == static_cast<WPARAM>(claim.atoms[i]))
            return i;
    }
    return -1;
}

unsigned long Win32HotKeyApi::MessageTime(const void* message)
{
    return static_cast<const MSG*>(message)->time;
}

void Win32HotKeyApi::ReleaseKeys(const Claim& claim)
{
    for (int i = 0; i < KeyCount; ++i)
        UnregisterHotKey(static_cast<HWND>(claim.window), claim.atoms[i]);
    // Global atoms are counted by string, so each delete undoes one add from ClaimKeys().
    for (int i = 0; i < KeyCount; ++i)
        GlobalDeleteAtom(claim.atoms[i]);
}
