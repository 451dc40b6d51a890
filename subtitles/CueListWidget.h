#pragma once

#include <QPlainTextEdit>

// The text widget of the plain cue list. Its number of lines never changes by anything the
// user does, since the formatted document follows it line for line: no line break is typed,
// pasted, dropped or composed in, no deletion joins two lines, and a selection that spans
// lines cannot be edited.
class CueListWidget : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CueListWidget(QWidget* parent = nullptr);

    // The caller's read-only rule for the caret's line; a selection over several lines is
    // read-only whatever this says. Read-only still lets the caret move and select.
    void setLineReadOnly(bool readOnly);

signals:
    // Before the widget acts on the key; setting *key to 0 swallows it.
    void keyDown(int* key);
    void keyUp(int* key);
    // After the widget has placed the caret.
    void mouseDown();
    void mouseUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool changesLineCount(const QKeyEvent* event) const;
    void updateEditable();

    bool m_lineReadOnly = false;
};
