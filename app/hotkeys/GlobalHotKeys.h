#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QKeyCombination;
class QString;
class QWidget;

// The four capture keys, pressed without modifiers.
enum class HotKey { F9, F10, F7, F8 };

// The keys in the order they are claimed, reported and given back.
inline constexpr std::array<HotKey, 4> AllHotKeys{HotKey::F9, HotKey::F10, HotKey::F7, HotKey::F8};

// Makes the four keys act for one window whichever window has the keyboard focus.
class GlobalHotKeys {
public:
    virtual ~GlobalHotKeys() = default;

    // Claims the keys for window (a claim already held is given back first). Each press then calls onPress on
    // the GUI thread from the event loop, between events as a click is, never in the middle of other code; a
    // key that cannot be claimed is named in one line on standard error and the others still work. Returns
    // the keys that another program holds, in claiming order; empty when every key was claimed.
    virtual std::vector<HotKey> claim(QWidget* window, std::function<void(HotKey)> onPress) = 0;
    // Gives the keys back to the system; onPress is not called again. Harmless when nothing is claimed.
    virtual void release() = 0;

    // True where the desktop, not this program, decides which keys trigger the four (the Wayland portal).
    virtual bool desktopGivesTriggers() const { return false; }
    // What the user presses for key: its own name, unless the desktop gave it another trigger.
    virtual QString trigger(HotKey key) const;
    // Why the keys act only while a window of this program is active; empty while they act system-wide (or
    // before the desktop has answered).
    virtual QString focusOnlyReason() const;
    // Whether another program (the desktop's own key bindings, as a rule) has taken key system-wide, so
    // that it never reaches this program's windows; false where that cannot be known.
    virtual bool heldElsewhere(QKeyCombination key);
    // Called on the GUI thread whenever trigger or focusOnlyReason may have changed: a desktop answers
    // after the claim, and its user may change a trigger at any time.
    void onChange(std::function<void()> handler) { m_onChange = std::move(handler); }

protected:
    void changed() const
    {
        if (m_onChange)
            m_onChange();
    }

private:
    std::function<void()> m_onChange;
};

// The implementation for this platform and session: X11 grabs under the xcb platform, hot keys on Windows,
// the desktop portal's global shortcuts under Wayland, elsewhere keys that act while a window of this
// program is active. Needs the QApplication; destroy before
// it.
std::unique_ptr<GlobalHotKeys> CreateGlobalHotKeys();

// The key's name as written on it ("F9").
const char* HotKeyName(HotKey key);
// What the key does, as the program says it to the user ("本句起始时间").
QString HotKeyDescription(HotKey key);
// The key as Qt names it (Qt::Key_F9).
int QtKeyOf(HotKey key);
