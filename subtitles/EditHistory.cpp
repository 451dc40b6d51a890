/*
 * Turns the line changes that both documents report into steps that can be played backwards and
 * forwards. While a Step is open the recorders feed its record; when the outermost one ends,
 * close() takes the cue and style as they then are and puts a record that holds changes on the
 * undo stack, which discards the redo steps. undo() and redo() move a record between the stacks
 * and play it through replaceLines(), with m_applying set so that the recorders ignore the
 * playback.
 */
#include "subtitles/EditHistory.h"

#include <QScopeGuard>
#include <utility>

#include "subtitles/DocumentPair.h"

namespace {
// What a held line costs beyond its characters, counted as characters.
constexpr qsizetype LineCost = 16;
}  // namespace

EditHistory::EditHistory(DocumentPair& docs, CaptureSession& session, CurrentStyle& style)
    : m_docs(docs), m_session(session), m_style(style), m_documents{&docs.plain(), &docs.formatted()}
{
    for (std::size_t doc = 0; doc < m_documents.size(); ++doc)
        m_documents[doc]->setRecorder(
            [this, doc](qsizetype first, const QStringList& removed, const QStringList& added) {
                recorded(doc, first, removed, added);
            });
}

EditHistory::~EditHistory()
{
    // The recorders hold this object's address, so they are taken out before it goes; the
    // documents must still be alive here.
    for (SubtitleDocument* doc : m_documents)
        doc->setRecorder({});
}

EditHistory::Step::Step(EditHistory& history, Kind kind, qsizetype line)
    : m_history(history), m_outer(!history.m_open && !history.m_applying)
{
    // The cue and style are taken before the step changes anything. A Step opened inside another,
    // or during an undo or redo, opens no record and closes none.
    if (m_outer)
        history.m_open = Record{kind, line, {}, history.m_session.kept(), {}, history.m_style.kept(), {}, 0};
}

EditHistory::Step::~Step()
{
    if (m_outer)
        m_history.close();
}

void EditHistory::recorded(std::size_t doc, qsizetype first, const QStringList& removed,
                           const QStringList& added)
{
    // Playback reaches the recorder too; with no step open, it would otherwise clear the history
    // being played.
    if (m_applying)
        return;
    if (!m_open) {
        clear();
        return;
    }
    addChange(m_open->changes[doc], {first, removed, added});
}

void EditHistory::addChange(std::vector<Change>& changes, Change change)
{
    // The lines the change before put in, changed again (each key typed on one line): one change from
    // the first lines to the last.
    if (!changes.empty() && changes.back().first == change.first &&
        changes.back().added.size() == change.removed.size()) {
        // The first removed lines stay: "a" to "ab", then "ab" to "abc", on one line becomes "a"
        // to "abc".
        changes.back().added = std::move(change.added);
        return;
    }
    changes.push_back(std::move(change));
}

qsizetype EditHistory::characters(const Record& record)
{
    // Replacing "abc" by "abcd" counts (3 + 16) + (4 + 16) = 39.
    qsizetype count = 0;
    for (const std::vector<Change>& changes : record.changes)
        for (const Change& change : changes)
            for (const QStringList* lines : {&change.removed, &change.added})
                for (const QString& line : *lines)
                    count += line.size() + LineCost;
    return count;
}

void EditHistory::close()
{
    Record record = std::move(*m_open);
    // A moved-from optional still holds a value; without the reset no later step would count as
    // the outermost.
    m_open.reset();
    if (record.changes[0].empty() && record.changes[1].empty())
        return;
    record.cueAfter = m_session.kept();
    record.styleAfter = m_style.kept();
    m_redo.clear();
    // m_editJoins is true only while m_undo holds a step, so back() is valid here.
    if (record.kind == Kind::LineEdit && m_editJoins && m_undo.back().line == record.line) {
        Record& newest = m_undo.back();
        // Joining can merge changes, so the old count comes off and the whole step is counted
        // anew.
        m_characters -= newest.characters;
        for (std::size_t doc = 0; doc < record.changes.size(); ++doc)
            for (Change& change : record.changes[doc])
                addChange(newest.changes[doc], std::move(change));
        newest.cueAfter = record.cueAfter;
        newest.styleAfter = record.styleAfter;
        newest.characters = characters(newest);
        m_characters += newest.characters;
    } else {
        record.characters = characters(record);
        m_characters += record.characters;
        m_undo.push_back(std::move(record));
    }
    m_editJoins = m_undo.back().kind == Kind::LineEdit;
    bound();
    left();
}

void EditHistory::bound()
{
    // A 201st step pushes out the oldest. The count covers the undo stack only, so steps waiting
    // for redo take no part.
    while (m_undo.size() > 1 && (m_undo.size() > MostSteps || m_characters > MostCharacters)) {
        m_characters -= m_undo.front().characters;
        m_undo.pop_front();
    }
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_characters = 0;
    m_editJoins = false;
    m_left.reset();
}

bool EditHistory::canRedo() const
{
    // Only a commit's redo replaces the cue in the making, so the other kinds need no such check.
    return !m_redo.empty() && (m_redo.back().kind != Kind::Commit || !cueMovedOn());
}

bool EditHistory::cueMovedOn() const
{
    return !m_left || !m_session.sameCue(*m_left);
}

bool EditHistory::undo()
{
    if (m_undo.empty())
        return false;
    Record record = std::move(m_undo.back());
    m_undo.pop_back();
    m_characters -= record.characters;
    m_editJoins = false;
    apply(record, false);
    if (record.kind == Kind::Commit)
        m_session.restore(record.cueBefore);
    m_style.restore(record.styleBefore);
    m_redo.push_back(std::move(record));
    // Comes after the restore, so that canRedo() compares against the cue as this undo leaves it.
    left();
    // The changes' own save of the formatted file drops a failure; this one reports it, as a commit's.
    m_docs.SaveFormattedFile();
    return true;
}

bool EditHistory::redo()
{
    if (!canRedo())
        return false;
    Record record = std::move(m_redo.back());
    m_redo.pop_back();
    m_editJoins = false;
    apply(record, true);
    if (record.kind == Kind::Commit)
        m_session.restore(record.cueAfter);
    m_style.restore(record.styleAfter);
    m_characters += record.characters;
    m_undo.push_back(std::move(record));
    bound();
    left();
    m_docs.SaveFormattedFile();
    return true;
}

void EditHistory::apply(const Record& record, bool forwards)
{
    m_applying = true;
    // Runs on a throw as well; a flag left set would make recorded() ignore every later change.
    const auto done = qScopeGuard([this] { m_applying = false; });
    for (std::size_t doc = 0; doc < record.changes.size(); ++doc) {
        SubtitleDocument& document = *m_documents[doc];
        const std::vector<Change>& changes = record.changes[doc];
        if (forwards) {
            for (const Change& change : changes)
                document.replaceLines(change.first, change.removed.size(), change.added);
        } else {
            // Each change's position counts on the lines left by those before it, so the last is
            // taken back first, its added lines giving way to the removed ones.
            for (auto change = changes.rbegin(); change != changes.rend(); ++change)
                document.replaceLines(change->first, change->added.size(), change->removed);
        }
    }
}

void EditHistory::left()
{
    m_left = m_session.kept();
}
