#include "app/hotkeys/FocusHotKeys.h"

#include <QWidget>

FocusHotKeys::~FocusHotKeys()
{
    release();
}

std::vector<HotKey> FocusHotKeys::claim(QWidget* window, std::function<void(HotKey)> onPress)
{
    release();
    for (HotKey key : AllHotKeys) {
        // Application-wide, so the keys also act while another window of the program (font options) is
        // active.
        auto* shortcut = new QShortcut(QKeySequence(QtKeyOf(key)), window);
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [onPress, key] { onPress(key); });
        m_shortcuts.emplace_back(shortcut);
    }
    return {};  // shortcuts of the program's own windows are never held by another program
}

void FocusHotKeys::release()
{
    // Disabled at once but deleted later, because a handler may release the keys from inside a shortcut's
    // signal.
    for (const QPointer<QShortcut>& shortcut : m_shortcuts) {
        if (shortcut) {
            shortcut->setEnabled(false);
            shortcut->deleteLater();
        }
    }
    m_shortcuts.clear();
}
