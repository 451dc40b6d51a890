#pragma once

#include <QStringList>
#include <functional>

#include "common/Text.h"

// One subtitle document as a list of lines. Every operation that changes it is one
// change and calls the change handler once, after the change is made.
class SubtitleDocument {
public:
    const QStringList& lines() const { return m_lines; }
    qsizetype lineCount() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The document's text: every line, the last included, followed by CR LF. Made afresh at each
    // call: the files are written from the lines.
    QString text() const;
    // Counts the changes, so a saver can tell whether the file already holds this text.
    quint64 revision() const { return m_revision; }

    // The lines the latest change (or emptying) replaced: from `first`, `removed` lines gave way
    // to `added` lines, so a reader can follow a long document at the cost of the change alone.
    struct LineChange {
        qsizetype first = 0;
        qsizetype removed = 0;
        qsizetype added = 0;
    };
    const LineChange& lastChange() const { return m_lastChange; }

    void appendLines(const QStringList& lines);
    // Makes the lines exactly the lines of the text (ReplaceDocumentText).
    void replaceText(const QString& text);
    void setLine(qsizetype index, const QString& line);
    // Lines [first, first + count) give way to `lines`.
    void replaceLines(qsizetype first, qsizetype count, const QStringList& lines);
    // Empties the document without a change: emptying it writes no file.
    void clear();

    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    // Told of every change and of the emptying, before the change handler: from `first`, `removed`
    // gave way to `added`. What an undo needs, at the cost of the lines changed.
    using Recorder =
        std::function<void(qsizetype first, const QStringList& removed, const QStringList& added)>;
    void setRecorder(Recorder recorder) { m_recorder = std::move(recorder); }

private:
    void changed();
    void record(qsizetype first, const QStringList& removed, qsizetype added);

    QStringList m_lines;
    quint64 m_revision = 0;
    LineChange m_lastChange;
    std::function<void()> m_onChange;
    Recorder m_recorder;
};
