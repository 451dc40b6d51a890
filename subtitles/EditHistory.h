#pragma once

#include <QStringList>
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "capture/CaptureSession.h"
#include "style/CurrentStyle.h"

class DocumentPair;
class SubtitleDocument;

// Undo and redo of what the user did to the cues: a commit, an edit of one line of the cue list, a
// restyle. A step holds the lines it changed in each document, the style before and after it, and for a
// commit the cue in the making before and after it. Undoing and redoing change the documents as an edit
// does, so both files follow. Any other change of the documents (a load, the emptying when a video
// opens) ends the history: its steps would no longer fit the lines.
class EditHistory {
public:
    enum class Kind { Commit, LineEdit, Restyle };

    // The newest steps kept: at most this many, holding at most this many characters of lines between them
    // (a restyle of a long file holds all of its lines twice); the newest one is always kept.
    static constexpr std::size_t MostSteps = 200;
    static constexpr qsizetype MostCharacters = 4'000'000;

    EditHistory(DocumentPair& docs, CaptureSession& session, CurrentStyle& style);
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // While one lives, the changes of the documents are one step of that kind, kept when it ends where any
    // was made; a step opened inside another is part of it. Further edits of the same line of the cue
    // list, with nothing else done between, join its step.
    class Step {
    public:
        Step(EditHistory& history, Kind kind, qsizetype line = -1);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        EditHistory& m_history;
        bool m_outer;
    };

    bool canUndo() const { return !m_undo.empty(); }
    // A commit is redone only onto the cue in the making as the undo left it: a cue marked or typed since
    // is the user's newer work.
    bool canRedo() const;
    // False where there was nothing to do.
    bool undo();
    bool redo();
    // Whether the cue in the making changed since the history last left it.
    bool cueMovedOn() const;
    // True while an undo or redo changes the documents.
    bool applying() const { return m_applying; }
    std::size_t undoCount() const { return m_undo.size(); }
    std::size_t redoCount() const { return m_redo.size(); }

private:
    struct Change {
        qsizetype first;
        QStringList removed, added;
    };
    struct Record {
        Kind kind;
        qsizetype line;
        std::array<std::vector<Change>, 2> changes;  // of the plain cue list, of the formatted document
        CaptureSession::Kept cueBefore, cueAfter;
        CurrentStyle::Kept styleBefore, styleAfter;
        qsizetype characters = 0;
    };

    void recorded(std::size_t doc, qsizetype first, const QStringList& removed, const QStringList& added);
    void close();
    void clear();
    void bound();
    // Plays a step's changes forwards or backwards, plain cue list first, as every edit goes.
    void apply(const Record& record, bool forwards);
    void left();
    static void addChange(std::vector<Change>& changes, Change change);
    static qsizetype characters(const Record& record);

    DocumentPair& m_docs;
    CaptureSession& m_session;
    CurrentStyle& m_style;
    std::array<SubtitleDocument*, 2> m_documents;
    std::deque<Record> m_undo;
    std::vector<Record> m_redo;
    std::optional<Record> m_open;
    qsizetype m_characters = 0;
    bool m_applying = false;
    bool m_editJoins = false;  // the newest step is a line's edit that further edits of that line join
    std::optional<CaptureSession::Kept> m_left;  // the cue in the making as the history last left it
};
