#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "app/hotkeys/GlobalHotKeys.h"

class QWidget;

// Hands hot-key presses to their handler through the window system's input queue, behind every key
// and click already read: a press takes effect in the order it was made, never ahead of keys typed
// before it that Qt has read but not yet delivered (a busy moment would otherwise reorder them).
class HotKeyQueue final : public QObject {
public:
    HotKeyQueue();
    ~HotKeyQueue() override;

    // The window the presses act for, and what a press does; null stops calling it.
    void setTarget(QWidget* window, std::function<void(HotKey)> onPress);
    // Queues a press made at the window system's time stamp.
    void post(HotKey key, unsigned long timestamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void(HotKey)> m_onPress;
};
