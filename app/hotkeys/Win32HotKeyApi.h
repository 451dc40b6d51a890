#pragma once

// The Win32 calls behind the hot keys, kept apart so that <windows.h> and its macros never meet Qt's headers.
namespace Win32HotKeyApi {

// Indices follow the claim order: F9, F10, F7, F8.
constexpr int KeyCount = 4;

struct Claim {
    void* window;                    // HWND
    unsigned short atoms[KeyCount];  // ATOM, each key's identifier
    bool registered[KeyCount];
};

// Adds the four global atoms, then registers each key under its atom for window, without modifiers.
Claim ClaimKeys(void* window);
// The index of the key a queued MSG announces (WM_HOTKEY to the claim's window), or -1.
int PressedKey(const Claim& claim, const void* message);
// When the message was posted, in the window system's milliseconds.
unsigned long MessageTime(const void* message);
// Unregisters the four keys, then deletes their atoms.
void ReleaseKeys(const Claim& claim);

}  // namespace Win32HotKeyApi
