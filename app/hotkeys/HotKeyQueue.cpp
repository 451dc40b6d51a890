#include "app/hotkeys/HotKeyQueue.h"

#include <qpa/qwindowsysteminterface.h>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// Carried as the native virtual key, so the queued press is told apart from a real key event.
constexpr quint32 HotKeyMark = 0x43570000;

}  // namespace

HotKeyQueue::HotKeyQueue()
{
    qApp->installEventFilter(this);
}

HotKeyQueue::~HotKeyQueue()
{
    qApp->removeEventFilter(this);
}

void HotKeyQueue::setTarget(QWidget* window, std::function<void(HotKey)> onPress)
{
    m_window = window;
    m_onPress = std::move(onPress);
}

void HotKeyQueue::post(HotKey key, unsigned long timestamp)
{
    // A window blocked by a modal dialog is sent no key events: the dialog takes it, and the
    // filter below hands it on before the dialog sees it.
    QWindow* target = QGuiApplication::modalWindow();
    if (!target && m_window)
        target = m_window->window()->windowHandle();
    if (!target)
        return;
    const auto index =
        static_cast<quint32>(std::find(AllHotKeys.begin(), AllHotKeys.end(), key) - AllHotKeys.begin());
    // No shortcut override: that would be sent at once, ahead of the queue.
    QWindowSystemInterface::handleExtendedKeyEvent(target, timestamp, QEvent::KeyPress, QtKeyOf(key),
                                                   Qt::NoModifier, 0, HotKeyMark + index, 0, QString(), false,
                                                   1, false);
}

bool HotKeyQueue::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const quint32 index = key->nativeVirtualKey() - HotKeyMark;
    if (key->nativeVirtualKey() < HotKeyMark || index >= AllHotKeys.size())
        return false;
    // A copy, since the handler may give the keys back.
    if (const auto onPress = m_onPress; onPress && event->type() == QEvent::KeyPress)
        onPress(AllHotKeys[index]);
    return true;
}
