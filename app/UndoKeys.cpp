#include "app/UndoKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "app/ErrorBox.h"
#include "capture/CaptureCycle.h"

UndoKeys::UndoKeys(QWidget* window, CaptureCycle& cycle, QLineEdit* cueBox, QWidget* cueList,
                   std::function<void()> changed)
    : QObject(window), m_cueBox(cueBox), m_changed(std::move(changed))
{
    // Ctrl+Y as well: it redoes on Windows, and in the cue box everywhere.
    m_undo = addEntry(window, QStringLiteral(u"撤销"), {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                      [&cycle] { cycle.Undo(); });
    m_redo = addEntry(window, QStringLiteral(u"重做"),
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                      [&cycle] { cycle.Redo(); });
    // Both text widgets claim these keys for themselves before a shortcut may have them.
    cueBox->installEventFilter(this);
    cueList->installEventFilter(this);
}

QAction* UndoKeys::addEntry(QWidget* window, const QString& caption, QList<QKeySequence> keys,
                            std::function<void()> act)
{
    auto* action = new QAction(caption, window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, window, act = std::move(act)] {
        RunReported(window, act);
        m_changed();
    });
    window->addAction(action);
    return action;
}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = m_undo->shortcuts().contains(pressed);
    if (!undo && !m_redo->shortcuts().contains(pressed))
        return false;
    // What was typed in the cue box is taken back there first.
    if (watched == m_cueBox && (undo ? m_cueBox->isUndoAvailable() : m_cueBox->isRedoAvailable()))
        return false;
    event->ignore();  // not the widget's: the window's shortcut acts
    return true;
}
