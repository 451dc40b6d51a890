#pragma once

#include <QObject>
#include <QString>

class CueListWidget;
class EditHistory;
class SubtitleDocument;

// Shows the plain cue list in its text widget and carries the user's edits back into it.
// The document is the one source of truth: the widget holds one line per document line and
// an empty last line, as a text that ends with a line break does. A hidden widget is left as
// it is and brought up to the document when it is shown: while capturing, the list would only
// hold a second copy of every cue and lay it out for no one. Each edit of a line is a step of the
// history, whose undo is the list's: the widget keeps none of its own.
class CueListMirror : public QObject {
public:
    CueListMirror(SubtitleDocument& doc, CueListWidget* widget, EditHistory& history);

    // Brings a shown widget up to the document, changing only the lines that differ.
    void showDocument();
    void moveCaretToEnd();
    void moveCaretToLineEnd(int index);

    // True while the document changes by the user's edit of line editedLine().
    bool carryingEdit() const { return m_carrying; }
    int editedLine() const { return m_editedLine; }
    // What the edited line held before the edit.
    const QString& editedLineBefore() const { return m_editedLineBefore; }

    // The index of the line that holds the start of the selection.
    int caretLine() const;
    // The document's line; empty for the widget's last line, which is no document line.
    QString line(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Stretch {
        int first = 0;
        int removed = 0;  // widget lines that give way
        int added = 0;    // document lines that take their place
    };
    // Where the widget differs from the document.
    Stretch changedStretch() const;
    void contentsChanged(int position, int removed, int added);
    void carryEdit(int index, const QString& shown);
    void repairLater();

    SubtitleDocument& m_doc;
    CueListWidget* m_widget;
    EditHistory& m_history;
    quint64 m_shownRevision = 0;  // the document's revision the widget shows
    bool m_refreshing = false;
    bool m_carrying = false;
    bool m_broken = false;  // the widget no longer shows any revision of the document
    int m_editedLine = -1;
    QString m_editedLineBefore;
};
