#pragma once

#include <QObject>
#include <functional>

class CaptureCycle;
class QAction;
class QLineEdit;
class QWidget;

// Undo (Ctrl+Z) and redo (Ctrl+Shift+Z, Ctrl+Y) of commits, cue-list edits and restyles, anywhere in the
// main window, each also an entry of the video panel's menu. The cue box keeps its own undo of what is
// typed in it while that has something to take back; the cue list keeps none, so the history's step is
// the one.
class UndoKeys : public QObject {
public:
    // changed: told after a key has acted, for the window to show the outcome.
    UndoKeys(QWidget* window, CaptureCycle& cycle, QLineEdit* cueBox, QWidget* cueList,
             std::function<void()> changed);

    QAction* undoEntry() const { return m_undo; }
    QAction* redoEntry() const { return m_redo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addEntry(QWidget* window, const QString& caption, QList<QKeySequence> keys,
                      std::function<void()> act);

    QLineEdit* m_cueBox;
    std::function<void()> m_changed;
    QAction* m_undo;
    QAction* m_redo;
};
