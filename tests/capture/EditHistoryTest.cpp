#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "CoreCapture.h"
#include "style/Restyle.h"
#include "style/StylePrefix.h"
#include "support/QtPrint.h"

// The history of the cues on the core alone: commits through the capture cycle, edits of a line of the
// plain cue list carried into the formatted document as the cue list's editor carries them, and a restyle
// as the font dialog's save makes it. After each step of a table both files are read back from disk.
namespace {

const QString D = FullDefaultPrefix;

struct Rig : CoreCapture {
    explicit Rig(const QString& folder) : CoreCapture(folder)
    {
        docs.setPlainEditSync([this] {
            if (m_editedLine >= 0)
                docs.cues().carryPlainEdit(m_editedLine, m_editedBefore, [this](const QString& text) {
                    return FormattedCueLine(style.pair(), text, style.CustomStyleActive());
                });
        });
        cycle.ResetCapture();
    }

    // F9, F10, the text typed, Enter: the n-th cue from 2n s to 2n + 1 s.
    void commit(int n, const QString& text)
    {
        mark(n, text);
        cycle.InputEditKeyDown(Qt::Key_Return);
    }

    void mark(int n, const QString& text)
    {
        at(2 * n);
        cycle.StartTimeButtonClick();
        at(2 * n + 1);
        cycle.EndTimeButtonClick();
        session.setCueText(text);
    }

    // Characters typed at the end of a line of the cue list, one key at a time, until it reads `text`.
    void type(qsizetype line, const QString& text)
    {
        for (qsizetype keys = docs.plain().lines()[line].size() + 1; keys <= text.size(); ++keys)
            editLine(line, text.left(keys));
    }

    void editLine(qsizetype line, const QString& text)
    {
        m_editedLine = line;
        m_editedBefore = docs.plain().lines()[line];
        const EditHistory::Step step(history, EditHistory::Kind::LineEdit, line);
        docs.plain().setLine(line, text);
        m_editedLine = -1;
    }

    void restyleToCustom()
    {
        const EditHistory::Step step(history, EditHistory::Kind::Restyle);
        StyleFields fields = style.fields();
        fields.isDefault = false;
        fields.colorText = QStringLiteral("#FF0000");
        fields.colorValue = 0xFF;
        fields.fontName = QStringLiteral("Arial");
        fields.sizeText = QStringLiteral("20");
        style.setFields(fields);
        style.chooseStyle();
        const RestyleResult result =
            RestyleDocument(docs.formatted().text(), false, style.CustomStyleActive(),
                            style.pair().StylePrefix1 + style.pair().StylePrefix2);
        docs.formatted().replaceText(result.text);
        style.setCustomStyleActive(result.customStyleActive);
    }

    // The file's bytes as the program reads them back, in lines.
    QStringList fileLines(const QString& path)
    {
        docs.waitForSaves();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no file)")};
        return SplitDocumentLines(QString::fromUtf8(file.readAll()));
    }

private:
    qsizetype m_editedLine = -1;
    QString m_editedBefore;
};

// The blocks of a file of these cues: "n text" for the n-th cue of the table's times.
QStringList blocks(const QStringList& cues, const QString& prefix, const QString& close)
{
    QStringList lines;
    for (const QString& cue : cues) {
        const int n = cue.section(u' ', 0, 0).toInt();
        lines << QString::number(n)
              << TimeCodeFromSeconds(2 * n) + QStringLiteral(" --> ") + TimeCodeFromSeconds(2 * n + 1)
              << prefix + cue.section(u' ', 1) + close << QString();
    }
    return lines;
}

struct Row {
    const char* what;
    std::function<void(Rig&)> act;
    QStringList cues;  // in both files, as "number text"
    bool custom;       // the formatted file carries the custom style
    CapturePhase phase;
    const char* box;  // the cue box's text
    std::size_t undos, redos;
};

using P = CapturePhase;

}  // namespace

TEST(EditHistory, EachStepUndoesAndRedoesInBothFilesAndTheCaptureSession)
{
    QTemporaryDir dir;
    Rig rig(dir.path());
    const auto undo = [](Rig& r) { r.cycle.Undo(); };
    const auto redo = [](Rig& r) { r.cycle.Redo(); };
    const Row rows[] = {
        {"a commit", [](Rig& r) { r.commit(1, "one"); }, {"1 one"}, false, P::Ready, "", 1, 0},
        {"two more",
         [](Rig& r) { r.commit(2, "two"), r.commit(3, "three"); },
         {"1 one", "2 two", "3 three"},
         false,
         P::Ready,
         "",
         3,
         0},
        // The cue comes back into the boxes, marked as before Enter.
        {"undo", undo, {"1 one", "2 two"}, false, P::Typing, "three", 2, 1},
        {"undo again", undo, {"1 one"}, false, P::Typing, "two", 1, 2},
        {"redo", redo, {"1 one", "2 two"}, false, P::Ready, "", 2, 1},
        // Keys on one line are one step; a new step ends what could be redone.
        {"a cue text typed over",
         [](Rig& r) { r.type(6, "twofold"); },
         {"1 one", "2 twofold"},
         false,
         P::Ready,
         "",
         3,
         0},
        {"another line",
         [](Rig& r) { r.type(2, "one!"); },
         {"1 one!", "2 twofold"},
         false,
         P::Ready,
         "",
         4,
         0},
        {"undo the other line", undo, {"1 one", "2 twofold"}, false, P::Ready, "", 3, 1},
        {"undo the typing", undo, {"1 one", "2 two"}, false, P::Ready, "", 2, 2},
        {"redo the typing", redo, {"1 one", "2 twofold"}, false, P::Ready, "", 3, 1},
        {"a restyle", [](Rig& r) { r.restyleToCustom(); }, {"1 one", "2 twofold"}, true, P::Ready, "", 4, 0},
        {"undo it", undo, {"1 one", "2 twofold"}, false, P::Ready, "", 3, 1},
        // A cue committed after the undone restyle gets the style the files carry again.
        {"a commit after it",
         [](Rig& r) { r.commit(3, "three"); },
         {"1 one", "2 twofold", "3 three"},
         false,
         P::Ready,
         "",
         4,
         0},
        // Marks made since are the newest thing done: they go first, and nothing in the files changes.
        {"marks, then undo",
         [](Rig& r) { r.mark(4, "four"), r.cycle.Undo(); },
         {"1 one", "2 twofold", "3 three"},
         false,
         P::Ready,
         "four",
         4,
         0},
        {"undo the commit", undo, {"1 one", "2 twofold"}, false, P::Typing, "three", 3, 1},
        // The cue being put right again is the user's: a redo would throw it away.
        {"the text retyped, then redo",
         [](Rig& r) { r.session.setCueText("third"), r.cycle.Redo(); },
         {"1 one", "2 twofold"},
         false,
         P::Typing,
         "third",
         3,
         1},
        {"and committed",
         [](Rig& r) { r.cycle.InputEditKeyDown(Qt::Key_Return); },
         {"1 one", "2 twofold", "3 third"},
         false,
         P::Ready,
         "",
         4,
         0},
        {"another video",
         [](Rig& r) { r.docs.clear(), r.cycle.ResetCapture(); },
         {},
         false,
         P::Ready,
         "",
         0,
         0},
        {"undo with nothing to undo", undo, {}, false, P::Ready, "", 0, 0},
    };
    StylePair custom;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.act(rig);
        if (row.custom)
            custom = rig.style.pair();
        const QString formattedPrefix = row.custom ? custom.StylePrefix1 + custom.StylePrefix2 : D;
        const QStringList plain = blocks(row.cues, {}, {});
        const QStringList formatted = blocks(row.cues, formattedPrefix, row.custom ? "" : "</b>");
        EXPECT_EQ(rig.docs.plain().lines(), plain);
        EXPECT_EQ(rig.docs.formatted().lines(), formatted);
        // Emptied for another video, the files keep the last cues until its first change.
        if (!row.cues.isEmpty()) {
            EXPECT_EQ(rig.fileLines(PlainSubtitlePath(rig.names)), plain);
            EXPECT_EQ(rig.fileLines(rig.names.SubtitlePath), formatted);
        }
        EXPECT_EQ(rig.style.CustomStyleActive(), row.custom);
        EXPECT_EQ(rig.session.phase(), row.phase);
        EXPECT_EQ(rig.session.cueText(), QString::fromUtf8(row.box));
        EXPECT_EQ(rig.history.undoCount(), row.undos);
        EXPECT_EQ(rig.history.redoCount(), row.redos);
        EXPECT_EQ(rig.session.marks().CueCount, row.cues.size());
    }
    EXPECT_EQ(rig.reports, QStringList());
}

// An undone commit brings back the marks, the boxes and where the next cue would have started, so Enter
// commits it again as it was; redone, the boxes offer the next cue as after Enter.
TEST(EditHistory, AnUndoneCommitComesBackAsBeforeEnter)
{
    QTemporaryDir dir;
    Rig rig(dir.path());
    rig.commit(1, "one");
    rig.mark(2, "two");
    const CaptureSession::Kept before = rig.session.kept();
    rig.cycle.InputEditKeyDown(Qt::Key_Return);
    const CaptureSession::Kept after = rig.session.kept();

    rig.cycle.Undo();
    EXPECT_TRUE(rig.session.sameCue(before));
    EXPECT_EQ(rig.session.startText(), before.startText);
    EXPECT_EQ(rig.session.endText(), before.endText);
    EXPECT_EQ(rig.session.marks().CueStart, before.marks.CueStart);
    EXPECT_EQ(rig.session.marks().CueEnd, before.marks.CueEnd);
    EXPECT_EQ(rig.session.marks().ResumeStartText, before.marks.ResumeStartText);

    rig.cycle.Redo();
    EXPECT_TRUE(rig.session.sameCue(after));
    EXPECT_EQ(rig.session.startText(), after.startText);
    EXPECT_EQ(rig.session.marks().ResumePosition, after.marks.ResumePosition);

    rig.cycle.Undo();
    rig.cycle.InputEditKeyDown(Qt::Key_Return);
    EXPECT_EQ(rig.docs.plain().lines(), blocks({"1 one", "2 two"}, {}, {}));
}

// While the cue list is edited it stays so: an undone commit leaves its cue's text in the box and the
// count and resume point as before Enter, for F8 to resume from; the boxes keep the caret's cue.
TEST(EditHistory, UndoWhileTheCueListIsEditedKeepsItEdited)
{
    QTemporaryDir dir;
    Rig rig(dir.path());
    rig.commit(1, "one");
    const QString resumeAfterOne = rig.session.marks().ResumeStartText;
    rig.commit(2, "two");
    rig.session.editCueList();
    rig.session.setStartText(QStringLiteral("00:00:02,000"));  // the caret on the first cue's time line
    rig.cycle.Undo();
    EXPECT_EQ(rig.session.phase(), P::Editing);
    EXPECT_EQ(rig.session.startText(), QStringLiteral("00:00:02,000"));
    EXPECT_EQ(rig.session.cueText(), QStringLiteral("two"));
    EXPECT_EQ(rig.session.marks().CueCount, 1);
    EXPECT_EQ(rig.session.marks().ResumeStartText, resumeAfterOne);
    rig.session.leaveCueList();
    EXPECT_EQ(rig.session.startText(), resumeAfterOne);
}

// The newest steps are kept: no more than the most steps, nor more lines than the most characters
// hold, the newest always.
TEST(EditHistory, KeepsTheNewestStepsWithinItsBounds)
{
    QTemporaryDir dir;
    Rig rig(dir.path());
    rig.commit(1, "one");
    rig.commit(2, "two");
    for (std::size_t n = 0; n < EditHistory::MostSteps + 10; ++n)
        rig.editLine(n % 2 ? 2 : 6, QString::number(n));
    EXPECT_EQ(rig.history.undoCount(), EditHistory::MostSteps);

    // A cue text longer than the history holds (on the other line, so a step of its own): its edit is
    // kept alone.
    rig.editLine(6, QString(EditHistory::MostCharacters, u'x'));
    EXPECT_EQ(rig.history.undoCount(), 1u);
    rig.cycle.Undo();
    EXPECT_EQ(rig.docs.plain().lines()[6], QString::number(EditHistory::MostSteps + 8));
    EXPECT_FALSE(rig.history.canUndo());
}
