/*
 * Claims the keys for a window and passes each WM_HOTKEY caught by the native filter to m_queue,
 * which calls onPress later from the event loop. A set m_claim marks the keys as held, so a second
 * release() does nothing.
 */
#include "app/hotkeys/Win32HotKeys.h"

#include <QCoreApplication>
#include <QWidget>

#include "app/hotkeys/HotKeyReport.h"

Win32HotKeys::~Win32HotKeys()
{
    release();
}

std::vector<HotKey> Win32HotKeys::claim(QWidget* window, std::function<void(HotKey)> onPress)
{
    release();
    // winId() creates the native window if there is none yet, so a claim can precede the first
    // show.
    m_claim = Win32HotKeyApi::ClaimKeys(reinterpret_cast<void*>(window->winId()));
    std::vector<HotKey> held;
    for (int i = 0; i < Win32HotKeyApi::KeyCount; ++i) {
        if (!m_claim->registered[i]) {
            ReportUnclaimedHotKey(AllHotKeys[i]);
            held.push_back(AllHotKeys[i]);
        }
    }
    m_queue.setTarget(window, std::move(onPress));
    qApp->installNativeEventFilter(this);
    return held;
}

void Win32HotKeys::release()
{
    if (!m_claim)
        return;
    qApp->removeNativeEventFilter(this);
    Win32HotKeyApi::ReleaseKeys(*m_claim);
    m_claim.reset();
    m_queue.setTarget(nullptr, nullptr);
}

bool Win32HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "windows_generic_MSG" || !m_claim)
        return false;
    const int index = Win32HotKeyApi::PressedKey(*m_claim, message);
    if (index < 0)
        return false;
    m_queue.post(AllHotKeys[index], Win32HotKeyApi::MessageTime(message));
    // Ends the message here; Qt does not dispatch it further.
    return true;
}
