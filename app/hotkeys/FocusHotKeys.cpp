#include "app/hotkeys/FocusHotKeys.h"

#include <QWidget>

namespace {

QKeySequence sequenceOf(HotKey key)
{
    switch (key) {
    case HotKey::F9:
        return QKeySequence(Qt::Key_F9);
    case HotKey::F10:
        return QKeySequence(Qt::Key_F10);
    case HotKey::F7:
        return QKeySequence(Qt::Key_F7);
    case HotKey::F8:
        return QKeySequence(Qt::Key_F8);
    }
    return {};
}

}  // namespace

FocusHotKeys::~FocusHotKeys()
{
    release();
}

void FocusHotKeys::claim(QWidget* window, std::function<void(HotKey)> onPress)
{
    release();
    for (HotKey key : AllHotKeys) {
        // Application-wide, so the keys also act while another window of the program (font options) is
        // active.
        auto* shortcut = new QShortcut(sequenceOf(key), window);
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [onPress, key] { onPress(key); });
        m_shortcuts.emplace_back(shortcut);
    }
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
