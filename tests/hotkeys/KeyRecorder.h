#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QObject>
#include <QStringList>

// Records the function-key presses a widget is sent, with their modifiers ("F6", "Ctrl+F9").
class KeyRecorder : public QObject {
public:
    explicit KeyRecorder(QObject* watched) { watched->installEventFilter(this); }

    QStringList keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35)
                keys << QKeySequence(key->keyCombination()).toString();
        }
        return false;
    }
};
