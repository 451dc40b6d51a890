/*
 * Drives the cue list inside the window and checks that the list, the plain and formatted
 * documents and their files agree after an edit. Cues go into the documents first, F7 shows the
 * list, keys, clicks, drops and composed text act on it, and F8 returns to capturing. Text is
 * addressed by line: a cue takes four, so cue n, counted from 0, has its number on 4n, its times
 * on 4n+1, its text on 4n+2 and an empty separator on 4n+3. The list ends in one more empty line.
 * Caret events also move the marks and the player, so recorded calls are cleared before the step
 * under test.
 */
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include <QTextEdit>

#include "EditingFixture.h"
#include "app/ErrorBox.h"
#include "capture/CaptureState.h"
#include "style/StylePrefix.h"
#include "subtitles/CueListEditor.h"
#include "subtitles/ShownLines.h"
#include "support/ModalWatcher.h"

namespace {

// A video with cues in the default style, committed as the capture cycle commits them, and
// the list opened with F7.
class CueListEditorTest : public EditingFixture {
protected:
    // Times are SRT time codes as they stand in the file, and are read as Latin-1; the text may
    // hold any character.
    struct Cue {
        const char* start;
        const char* end;
        QString text;
    };

    // Appends the blocks straight to the documents, so the cue count has to be set by hand to
    // match. Both texts are kept for restoreCues before the list opens, and the calls are cleared
    // last because F7 itself pauses the player.
    void editCues(const QList<Cue>& cues)
    {
        openVideo();
        int number = 0;
        for (const Cue& cue : cues)
            form.app().documents().AppendCueBlock(++number, QString::fromLatin1(cue.start),
                                                  QString::fromLatin1(cue.end), cue.text,
                                                  form.app().currentStyle().pair(), false);
        form.app().marks().CueCount = number;
        m_plain = form.app().documents().plain().text();
        m_formatted = form.app().documents().formatted().text();
        form.WMHotKey(HotKey::F7);
        player.calls.clear();
    }

    // Both documents as editCues made them, changed from outside the list.
    void restoreCues()
    {
        // Relies on an earlier editCues: until then the kept texts are empty, and this would empty
        // both documents.
        form.app().documents().formatted().replaceText(m_formatted);
        form.app().documents().plain().replaceText(m_plain);
        player.calls.clear();
    }

    void editTwoCues()
    {
        editCues({{"00:00:05,000", "00:00:07,500", QStringLiteral("Hello")},
                  {"00:00:08,000", "00:00:09,000", QStringLiteral(u"你")}});
    }

private:
    QString m_plain;
    QString m_formatted;
};

TEST_F(CueListEditorTest, F7BeforeAnyVideoShowsAnEmptyListThatTakesNothing)
{
    form.WMHotKey(HotKey::F7);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_FALSE(form.Panel3->isVisible());
    EXPECT_EQ(form.focusWidget(), list());
    EXPECT_TRUE(form.app().session().editing());
    EXPECT_FALSE(form.StartTimeButton->isEnabled());
    EXPECT_FALSE(form.EndTimeButton->isEnabled());
    EXPECT_EQ(player.calls, QStringList{"pause"});

    // A key, typed text and an input method's commit reach the widget by different routes, so each
    // is tried on the empty list.
    key(Qt::Key_X);
    typeText(QStringLiteral(u"你"));
    commitText(QStringLiteral("ime"));
    EXPECT_EQ(list()->toPlainText(), QString());
    EXPECT_TRUE(form.app().documents().plain().isEmpty());

    // With no resume texts yet, the boxes take the position display and the zero code.
    form.app().session().setPositionText(QStringLiteral("00:00:03,000"));
    form.WMHotKey(HotKey::F8);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(form.Panel3->isVisible());
    EXPECT_TRUE(form.StartTimeButton->isEnabled());
    EXPECT_FALSE(form.app().session().editing());
    EXPECT_EQ(form.focusWidget(), form.InputEdit);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:03,000"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:00,000"));
}

// A video opened while the list is open leaves it open, and the mark keys with it closed until F8: F9
// and F10 marked under the open list before, where Enter could not commit what they marked.
TEST_F(CueListEditorTest, AVideoOpenedFromTheOpenListKeepsTheMarkKeysClosedUntilF8)
{
    // The order matters here: the list is opened first, so opening the video must not enable the
    // mark buttons as it does while capturing.
    form.WMHotKey(HotKey::F7);
    openVideo();
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(form.app().session().editing());
    EXPECT_FALSE(form.StartTimeButton->isEnabled());
    EXPECT_FALSE(form.EndTimeButton->isEnabled());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:00,000"));

    form.WMHotKey(HotKey::F8);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(form.StartTimeButton->isEnabled());
    EXPECT_TRUE(form.EndTimeButton->isEnabled());
}

TEST_F(CueListEditorTest, ListShowsTheDocumentWithTheCaretAtItsEnd)
{
    editTwoCues();
    // Joining puts breaks between lines but none after the last, so one is added; it makes the
    // empty line on which the list ends.
    EXPECT_EQ(list()->toPlainText(), plainLines().join(u'\n') + u'\n');
    // characterCount includes the document's closing paragraph separator, so the last place a
    // caret can stand is one less.
    EXPECT_EQ(list()->textCursor().position(), list()->document()->characterCount() - 1);
    EXPECT_FALSE(list()->textCursor().hasSelection());

    // A commit while the list is shown appears in it.
    form.app().documents().AppendCueBlock(3, "00:00:10,000", "00:00:11,000", "third",
                                          form.app().currentStyle().pair(), false);
    EXPECT_EQ(list()->toPlainText(), plainLines().join(u'\n') + u'\n');
    EXPECT_EQ(list()->textCursor().block().blockNumber(), 12);
}

// While capturing, the hidden list holds no copy of the cues; F7 shows every cue committed
// meanwhile, with the caret at the end, and the list keeps in step while it is shown.
TEST_F(CueListEditorTest, TheHiddenListIsFilledWhenShown)
{
    openVideo();
    // The pattern puts the number into a single digit of the seconds, so it yields valid time
    // codes for 1 to 9 only.
    const auto commit = [this](int number) {
        form.app().documents().AppendCueBlock(
            number, QStringLiteral("00:00:0%1,000").arg(number), QStringLiteral("00:00:0%1,500").arg(number),
            QStringLiteral("cue %1").arg(number), form.app().currentStyle().pair(), false);
    };
    commit(1);
    commit(2);
    // An empty text document still has one block, so 1 means that neither commit reached the
    // hidden list.
    EXPECT_EQ(list()->blockCount(), 1);
    // The value is the number of cues committed when F7 is pressed. With 2 the list gets 9 blocks
    // and keeps them after F8 although cue 3 is committed; the next F7 brings it to 13.
    for (const int cues : {2, 3}) {
        form.WMHotKey(HotKey::F7);
        EXPECT_EQ(list()->toPlainText(), plainLines().join(u'\n') + u'\n') << cues;
        EXPECT_EQ(list()->blockCount(), 4 * cues + 1);
        EXPECT_EQ(list()->textCursor().position(), list()->document()->characterCount() - 1);
        form.WMHotKey(HotKey::F8);
        commit(cues + 1);
        EXPECT_EQ(list()->blockCount(), 4 * cues + 1) << "a hidden list is left as it is";
    }
    // Shown, it takes a commit at once, and an edit in it reaches both documents.
    form.WMHotKey(HotKey::F7);
    commit(5);
    EXPECT_EQ(list()->toPlainText(), plainLines().join(u'\n') + u'\n');
    placeCaret(18);
    typeText(QStringLiteral("!"));
    EXPECT_EQ(plainLines()[18], QStringLiteral("cue 5!"));
    EXPECT_TRUE(formattedLines()[18].contains(QStringLiteral("cue 5!")));
    expectFilesMatchDocuments();
}

TEST_F(CueListEditorTest, CaretOnATimeLineFillsTheBoxesSeeksAndPlays)
{
    editTwoCues();
    placeCaret(0, 0);
    key(Qt::Key_Down);  // down on line 0, up on the time line
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:05,000"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:07,500"));
    // 5 and 7.5 have exact binary values, so the marks can be compared without a tolerance.
    EXPECT_EQ(form.app().marks().CueStart, 5.0L);
    EXPECT_EQ(form.app().marks().CueEnd, 7.5L);
    EXPECT_EQ(player.position, 5.0);
    EXPECT_EQ(player.calls, QStringList({"pause", "seek 5", "play"}));  // down at 0 with no cue, then up

    // The preview loop replays the cue.
    player.calls.clear();
    // 7.54 lies just past the end mark of 7.5, so the tick has to send the player back to the
    // start mark, 5.
    player.position = 7.54;
    player.positionString = QStringLiteral("00:07");
    form.app().capture().Timer1Timer();
    EXPECT_EQ(player.calls, QStringList{"seek 5"});

    // On the text line: no seek, still playing.
    player.calls.clear();
    clickLine(2);
    EXPECT_EQ(list()->textCursor().blockNumber(), 2);
    // The press and the release are handled separately, hence two calls. The player is back at 5,
    // inside 5 to 7.5, so neither of them pauses it.
    EXPECT_EQ(player.calls, QStringList({"play", "play"}));
}

TEST_F(CueListEditorTest, MouseOnATimeLineSeeksThere)
{
    editTwoCues();
    clickLine(5);
    EXPECT_EQ(list()->textCursor().blockNumber(), 5);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:08,000"));
    EXPECT_EQ(form.app().marks().CueEnd, 9.0L);
    EXPECT_EQ(player.calls, QStringList({"seek 8", "play", "seek 8", "play"}));  // down and up
}

TEST_F(CueListEditorTest, PausedWhenNoCueLiesAheadOfThePlayer)
{
    editTwoCues();
    // Zeroed so that the player at 0 is not before the end mark. Left moves within the text line,
    // so no time line supplies new marks on the way.
    form.app().marks().CueStart = 0;
    form.app().marks().CueEnd = 0;
    placeCaret(2);
    key(Qt::Key_Left);  // on a text line; the player stands at 0 between the two zero marks
    EXPECT_EQ(player.calls, QStringList({"pause", "pause"}));
}

TEST_F(CueListEditorTest, EmptyLinesTakeNothing)
{
    editTwoCues();
    const QByteArray plainBefore = readBytes(form, file("NoFormattalk.srt"));
    for (int line : {3, 8}) {  // a separator, and the list's own last line
        placeCaret(line);
        // Left leaves the empty line for the end of the line above and Right comes back, so the
        // list has handled the caret's arrival here through real key events before anything is
        // typed.
        key(Qt::Key_Left);
        key(Qt::Key_Right);  // caret events on the empty line
        key(Qt::Key_A);
        key(Qt::Key_Space);
        typeText(QStringLiteral(u"你"));
        commitText(QStringLiteral(u"好"));
        EXPECT_TRUE(list()->document()->findBlockByNumber(line).text().isEmpty()) << line;
    }
    // Two cues still make 8 lines plus the list's last one, so no separator was lost or added.
    EXPECT_EQ(list()->blockCount(), 9);
    EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")), plainBefore);
}

// The expected results fit a width in which a Chinese character counts two and a Latin letter one:
// a key may shorten a line wider than two and is refused otherwise. "abcd" goes to "abc" and then
// "bc", while "abc" goes to "ab" and the Delete is refused.
TEST_F(CueListEditorTest, ShortLinesCannotBeShortened)
{
    struct Case {
        QString text;
        QString after;  // Backspace at the end, then Delete at the start
    };
    const Case cases[] = {
        {QStringLiteral(u"你"), QStringLiteral(u"你")},    {QStringLiteral("ab"), QStringLiteral("ab")},
        {QStringLiteral("a"), QStringLiteral("a")},        {QStringLiteral(u"你a"), QStringLiteral(u"你")},
        {QStringLiteral("abc"), QStringLiteral("ab")},     {QStringLiteral("abcd"), QStringLiteral("bc")},
        {QStringLiteral(u"你好吗"), QStringLiteral(u"好")}};
    QList<Cue> cues;
    for (const Case& c : cases)
        cues.append({"00:00:01,000", "00:00:02,000", c.text});
    editCues(cues);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const int line = 4 * i + 2;
        placeCaret(line);
        key(Qt::Key_Backspace);
        placeCaret(line, 0);
        key(Qt::Key_Delete);
        EXPECT_EQ(plainLines()[line], cases[i].after) << cases[i].text.toStdString();
        EXPECT_EQ(list()->document()->findBlockByNumber(line).text(), cases[i].after);
    }
    expectFilesMatchDocuments();
}

TEST_F(CueListEditorTest, ChangingACueTextRewritesBothFiles)
{
    editTwoCues();
    placeCaret(2);
    key(Qt::Key_End);
    typeText(QStringLiteral("!"));
    EXPECT_EQ(plainLines()[2], QStringLiteral("Hello!"));
    // The list shows bare text, so the style tags around it have to be put back when the formatted
    // line is rewritten.
    EXPECT_EQ(formattedLines()[2], FullDefaultPrefix + QStringLiteral("Hello!</b>"));
    EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")),
              QByteArray("1\r\n00:00:05,000 --> 00:00:07,500\r\nHello!\r\n\r\n"
                         "2\r\n00:00:08,000 --> 00:00:09,000\r\n\xE4\xBD\xA0\r\n\r\n"));
    EXPECT_EQ(readBytes(form, file("talk.srt")), "1\r\n00:00:05,000 --> 00:00:07,500\r\n" +
                                                     FullDefaultPrefix.toUtf8() +
                                                     "Hello!</b>\r\n\r\n"
                                                     "2\r\n00:00:08,000 --> 00:00:09,000\r\n" +
                                                     FullDefaultPrefix.toUtf8() + "\xE4\xBD\xA0</b>\r\n\r\n");
    // Rewriting a cue with its style must not switch the style used for the next captured cue.
    EXPECT_FALSE(form.app().currentStyle().CustomStyleActive());
}

TEST_F(CueListEditorTest, ATimeLineChangeTouchesThatLineOnly)
{
    editCues({{"00:00:01,000", "00:00:02,000", QStringLiteral("a")},
              {"00:00:01,000", "00:00:02,000", QStringLiteral("b")}});
    const QStringList before = formattedLines();
    placeCaret(5, 7);  // after "00:00:0"
    key(Qt::Key_Delete);
    // Delete took the 1 out of "00:00:01,000" and the 3 fills its place. The cue now starts at 3
    // and ends at 2, and is still kept as typed.
    QTest::keyClick(list(), Qt::Key_3);
    const QString changed = QStringLiteral("00:00:03,000 --> 00:00:02,000");
    EXPECT_EQ(plainLines()[5], changed);
    QStringList expected = before;
    expected[5] = changed;
    EXPECT_EQ(formattedLines(), expected);
    EXPECT_EQ(form.app().editState().EditLineText, changed);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:03,000"));
    expectFilesMatchDocuments();
}

// A time line typed into something SRT readers reject: the files keep what was typed, and the user
// is shown which cue's time line it is (status line and the line marked) until it parses again.
TEST_F(CueListEditorTest, ABrokenTimeLineIsShownUntilItParses)
{
    editCues({{"00:00:01,000", "00:00:02,000", QStringLiteral("a")},
              {"00:00:03,000", "00:00:04,000", QStringLiteral("b")}});
    // Gives the line numbers of the highlighted places, so an empty result means that no line is
    // marked as broken.
    const auto marked = [this] {
        QList<int> lines;
        for (const QTextEdit::ExtraSelection& mark : list()->extraSelections())
            lines << mark.cursor.blockNumber();
        return lines;
    };
    const auto statusSays = [this](const char16_t* text) {
        return form.Label2->text().contains(QString::fromUtf16(text));
    };
    struct Step {
        const char* what;
        std::function<void()> edit;
        QString line5;
        bool broken;
    };
    // The steps build on each other: each starts from the line the one before left, so they cannot
    // be reordered or run alone.
    const Step steps[] = {
        {"a letter in the seconds",
         [this] {
             placeCaret(5, 7);
             typeText(QStringLiteral("x"));
         },
         QStringLiteral("00:00:0x3,000 --> 00:00:04,000"), true},
        {"still broken after the caret went elsewhere and came back",
         [this] {
             // Leaving the line and coming back must not clear the warning, nor may a second fault
             // at the line's start.
             clickLine(2);
             placeCaret(5, 0);
             typeText(QStringLiteral("1"));
         },
         QStringLiteral("100:00:0x3,000 --> 00:00:04,000"), true},
        {"mended",
         [this] {
             // The stray 1 goes first, which moves the x from column 8 to column 7, so the second
             // Backspace is pressed at column 8.
             placeCaret(5, 1);
             key(Qt::Key_Backspace);
             placeCaret(5, 8);
             key(Qt::Key_Backspace);
         },
         QStringLiteral("00:00:03,000 --> 00:00:04,000"), false},
        {"the arrow taken away",
         [this] {
             // The start code takes columns 0 to 11 and a blank column 12, so the arrow covers 13
             // to 15 and this removes its middle character.
             placeCaret(5, 14);
             key(Qt::Key_Delete);
         },
         QStringLiteral("00:00:03,000 -> 00:00:04,000"), true},
        {"the arrow back",
         [this] {
             placeCaret(5, 14);
             typeText(QStringLiteral("-"));
         },
         QStringLiteral("00:00:03,000 --> 00:00:04,000"), false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_EQ(plainLines()[5], step.line5);
        EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")), form.app().documents().plain().text().toUtf8())
            << "nothing typed is lost";
        EXPECT_EQ(marked(), step.broken ? QList<int>{5} : QList<int>{});
        EXPECT_EQ(statusSays(u"第 2 句的时间行无法识别"), step.broken) << form.Label2->text().toStdString();
    }
}

// A cue number is the same in both files, whichever the user corrects it in.
TEST_F(CueListEditorTest, ASequenceNumberChangeReachesBothFiles)
{
    editTwoCues();
    placeCaret(4);
    // The caret is at the line's end, so 2 becomes 20. The number is taken as typed, although
    // there are just two cues.
    typeText(QStringLiteral("0"));
    EXPECT_EQ(plainLines()[4], QStringLiteral("20"));
    EXPECT_EQ(formattedLines()[4], QStringLiteral("20"));
    expectFilesMatchDocuments();
}

// The documents and the list are matched line by line, so a break added or removed would shift
// what follows. Each way below tries to do that by another route.
TEST_F(CueListEditorTest, NoEditChangesTheNumberOfLines)
{
    struct Way {
        const char* what;
        int line;
        int column;  // -1: the line's end
        std::function<void()> act;
    };
    // Returns the key press as a function, because it must not happen until the loop has restored
    // the cues and placed the caret.
    const auto keyPress = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [this, k, m] { key(k, m); };
    };
    // From column 3 of the time line this selects across the line break into the text line, so
    // replacing the selection would join the two.
    const auto selectDown = [this] { key(Qt::Key_Down, Qt::ShiftModifier); };
    const Way ways[] = {
        {"Return", 2, 2, keyPress(Qt::Key_Return)},
        {"keypad Enter", 2, 2, keyPress(Qt::Key_Enter)},
        {"Shift+Return", 2, 2, keyPress(Qt::Key_Return, Qt::ShiftModifier)},
        {"Ctrl+Return", 2, 2, keyPress(Qt::Key_Return, Qt::ControlModifier)},
        {"a key carrying a line break", 2, 2, [this] { typeText(QStringLiteral("x\ny")); }},
        {"Backspace at a line start", 2, 0, keyPress(Qt::Key_Backspace)},
        {"Ctrl+Backspace at a line start", 2, 0, keyPress(Qt::Key_Backspace, Qt::ControlModifier)},
        {"Delete at a line end", 2, -1, keyPress(Qt::Key_Delete)},
        {"Ctrl+Delete at a line end", 2, -1, keyPress(Qt::Key_Delete, Qt::ControlModifier)},
        {"Ctrl+K at a line end", 2, -1, keyPress(Qt::Key_K, Qt::ControlModifier)},
        {"Delete over lines", 1, 3,
         [&] {
             selectDown();
             key(Qt::Key_Delete);
         }},
        {"Backspace over lines", 1, 3,
         [&] {
             selectDown();
             key(Qt::Key_Backspace);
         }},
        {"typing over lines", 1, 3,
         [&] {
             selectDown();
             key(Qt::Key_Z);
         }},
        {"cut over lines", 1, 3,
         [&] {
             selectDown();
             key(Qt::Key_X, Qt::ControlModifier);
         }},
        {"composing over lines", 1, 3,
         [&] {
             selectDown();
             commitText(QStringLiteral("z"));
         }},
        {"pasting over lines", 1, 3,
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("p"));
             selectDown();
             key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"undo after an edit", 2, -1,
         [this] {
             typeText(QStringLiteral("u"));
             key(Qt::Key_Z, Qt::ControlModifier);
             // There was one edit to undo, so the second undo tests that nothing older, such as
             // the filling of the list, can be taken back.
             key(Qt::Key_Z, Qt::ControlModifier);
         }},
    };
    editTwoCues();
    const QStringList plain = plainLines();
    for (const Way& way : ways) {
        restoreCues();
        placeCaret(way.line, way.column);
        way.act();
        EXPECT_EQ(plainLines().size(), 8) << way.what;
        EXPECT_EQ(formattedLines().size(), 8) << way.what;
        EXPECT_EQ(list()->blockCount(), 9) << way.what;
        EXPECT_EQ(list()->toPlainText(), plainLines().join(u'\n') + u'\n') << way.what;
        // Joined with nothing in between, so a break found here must be inside a line, where the
        // line counts above could miss it.
        EXPECT_FALSE(HasLineBreak(plainLines().join(QString()))) << way.what;
        expectFilesMatchDocuments();
        for (int i : {0, 1, 3, 4, 5, 6, 7})
            EXPECT_EQ(plainLines()[i], plain[i]) << way.what << " line " << i;
    }
}

TEST_F(CueListEditorTest, LineBreaksPastedOrComposedBecomeBlanks)
{
    const std::function<void()> ways[] = {
        [this] {
            // The text mixes both kinds of break: "\r\n" must become one blank, not two, which
            // gives "one two three".
            QApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthree"));
            key(Qt::Key_V, Qt::ControlModifier);
        },
        [this] { commitText(QStringLiteral("one\r\ntwo\nthree")); },
    };
    editTwoCues();
    for (const auto& way : ways) {
        restoreCues();
        placeCaret(2);
        // Left and Right bring the caret back to the end of "Hello", but raise caret events on the
        // line after the documents were replaced.
        key(Qt::Key_Left);
        key(Qt::Key_Right);
        way();
        EXPECT_EQ(plainLines()[2], QStringLiteral("Helloone two three"));
        EXPECT_EQ(formattedLines()[2], FullDefaultPrefix + QStringLiteral("Helloone two three</b>"));
        EXPECT_EQ(list()->blockCount(), 9);
        expectFilesMatchDocuments();
    }
}

TEST_F(CueListEditorTest, DroppingOntoAnEmptyLineIsRefused)
{
    editTwoCues();
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    const auto drop = [&](int line) {
        // The rectangle of a cursor at the line's start, in viewport coordinates, so accepted text
        // goes in front of what the line holds.
        const QPoint at =
            list()->cursorRect(QTextCursor(list()->document()->findBlockByNumber(line))).center();
        // A real drag arrives as enter, move and drop at the viewport, and the same order is kept
        // here so that the widget can refuse at any stage.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &drop);
    };
    placeCaret(2);
    key(Qt::Key_Left);  // editable where the caret is
    drop(3);
    EXPECT_EQ(plainLines()[3], QString());
    // The caret has not been moved by the test, yet this line takes the text: what counts is the
    // line under the pointer.
    drop(6);
    EXPECT_EQ(plainLines()[6], QStringLiteral(u"dropped你"));
    EXPECT_EQ(list()->blockCount(), 9);
}

// Whatever slips past the widget's rules: the list goes back to the document, which keeps its lines.
TEST_F(CueListEditorTest, AnEditThatBreaksTheLinesIsUndone)
{
    editTwoCues();
    const QByteArray plainBefore = readBytes(form, file("NoFormattalk.srt"));
    placeCaret(2, 2);
    // Editing through a cursor goes round the key, paste and input method handling, so the break
    // does get into the widget's document.
    list()->textCursor().insertText(QStringLiteral("x\ny"));
    // Lets pending events run before the checks, so a repair that is put off to the event loop has
    // been done.
    QApplication::processEvents();
    EXPECT_EQ(list()->toPlainText(), plainLines().join(u'\n') + u'\n');
    EXPECT_EQ(plainLines()[2], QStringLiteral("Hello"));
    EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")), plainBefore);

    placeCaret(2, 2);
    typeText(QStringLiteral("!"));  // and editing goes on
    EXPECT_EQ(plainLines()[2], QStringLiteral("He!llo"));
}

// A time code being typed does not parse: no message; what came before the failure stays.
TEST_F(CueListEditorTest, CaretTrackingDropsItsErrors)
{
    editTwoCues();
    // Set up before the edit so that a message box raised by any of the keys below would be
    // recorded.
    ModalWatcher boxes;
    // Column 4 is after "00:0", so Delete removes the second minute digit and the x takes its
    // place.
    placeCaret(1, 4);
    key(Qt::Key_Delete);
    typeText(QStringLiteral("x"));  // "00:0x:05,000 --> 00:00:07,500"
    EXPECT_EQ(plainLines()[1], QStringLiteral("00:0x:05,000 --> 00:00:07,500"));
    EXPECT_EQ(formattedLines()[1], plainLines()[1]);
    // The box takes the start code as text, so it shows the broken code even though no time can be
    // read from it.
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:0x:05,000"));
    EXPECT_EQ(form.app().editState().EditLineText, plainLines()[1]);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(CueListEditorTest, ContinueGoesBackToWhereCaptureStopped)
{
    editTwoCues();
    // Set after F7 so that these values, rather than any taken when the list opened, are what F8
    // has to return to.
    form.app().marks().ResumePosition = 9.25L;
    form.app().marks().ResumeStartText = QStringLiteral("00:00:09,250");
    form.app().marks().ResumeEndText = QStringLiteral("00:00:00,000");
    placeCaret(0, 0);
    // Moves onto the first cue's time line, so marks, boxes and player hold that cue's values, 5
    // and 7.5, and F8 has something to replace.
    key(Qt::Key_Down);
    player.calls.clear();
    form.WMHotKey(HotKey::F8);
    // The seek to the resume position comes first and the pause last, so capturing goes on from a
    // player standing still at 9.25.
    EXPECT_EQ(player.calls, QStringList({"seek 9.25", "pause"}));
    EXPECT_EQ(form.app().marks().CueStart, 9.25L);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:09,250"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:00,000"));
    EXPECT_FALSE(form.app().session().editing());
    EXPECT_TRUE(form.StartTimeButton->isEnabled());
    EXPECT_TRUE(form.EndTimeButton->isEnabled());
}

}  // namespace
