#pragma once

#include <QObject>
#include <QStringList>

class CueListEdit;
class SubtitleDocument;

// Shows the plain cue list in its text widget and carries the user's edits back into it.
// The document is the one source of truth: the widget holds one line per document line and
// an empty last line, as a text that ends with a line break does.
class CueListView : public QObject {
public:
    CueListView(SubtitleDocument& doc, CueListEdit* widget);

    // Brings the widget up to the document, changing only the lines that differ.
    void showDocument();
    void moveCaretToEnd();

    // True while the document changes by the user's edit of line editedLine().
    bool carryingEdit() const { return m_carrying; }
    int editedLine() const { return m_editedLine; }

    // The index of the line that holds the start of the selection.
    int caretLine() const;
    // The document's line; empty for the widget's last line, which is no document line.
    QString line(int index) const;

private:
    void contentsChanged(int position, int removed, int added);
    void carryEdit(int index, const QString& shown);
    void repairLater();

    SubtitleDocument& m_doc;
    CueListEdit* m_widget;
    QStringList m_shown;  // the document lines the widget shows
    quint64 m_shownRevision = 0;
    bool m_refreshing = false;
    bool m_carrying = false;
    bool m_broken = false;  // the widget no longer matches m_shown
    int m_editedLine = -1;
};
