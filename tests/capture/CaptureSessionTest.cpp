#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CoreCapture.h"
#include "support/QtPrint.h"

// The capture cycle on its session alone: no application object, no widget. Each phase is reached by
// the keys a user presses, then one more key is pressed with the player at 4 s; the table says what
// the phase, the marks and the texts of the boxes are after it.
namespace {

enum class Key { F9, F10, Enter, Cancel, F7, F8, Open };

struct Session : CoreCapture {
    using CoreCapture::CoreCapture;

    // As the window passes each key on: F9 and F10 through their buttons, which work only while the
    // marks are open; Enter in the cue box; F7 and F8 through the cue list's editor, whose own part
    // (the list, the player's seek to the resume point) is left out here.
    void press(Key key)
    {
        switch (key) {
        case Key::F9:
            if (session.marksOpen())
                cycle.StartTimeButtonClick();
            break;
        case Key::F10:
            if (session.marksOpen())
                cycle.EndTimeButtonClick();
            break;
        case Key::Enter:
            cycle.InputEditKeyDown(Qt::Key_Return);
            break;
        case Key::Cancel:
            cycle.CancelMarks();
            break;
        case Key::F7:
            session.editCueList();
            break;
        case Key::F8:
            session.leaveCueList();
            cycle.ForgetMarks();
            break;
        case Key::Open:
            docs.clear();
            cycle.ResetCapture();
            break;
        }
    }
};

const char* const Z = "00:00:00,000";

struct Case {
    CapturePhase from;
    Key key;
    CapturePhase phase;
    long double cueStart, cueEnd;
    int cueCount;
    const char* start;
    const char* end;
    const char* cue;
};

// From the phase to the key's result, each phase as the set-up below leaves it:
//   no video:     nothing done;                      boxes "", "";         marks 0, 0
//   ready:        a video opened;                    boxes 0, 0;           marks 0, 0
//   start marked: opened, F9 at 1 s;                 boxes 1 s, 0;         marks 1, 0
//   typing:       opened, F9 at 1 s, F10 at 2.5 s;   boxes 1 s, 2.5 s;     marks 1, 2.5
//   editing:      as typing, then F7
// and "hello" typed into the cue box in every phase.
using P = CapturePhase;
const Case Cases[] = {
    {P::NoVideo, Key::F9, P::StartMarked, 4, 0, 0, "00:00:04,000", "", "hello"},
    {P::NoVideo, Key::F10, P::Typing, 0, 4, 0, "", "00:00:04,000", "hello"},
    {P::NoVideo, Key::Enter, P::NoVideo, 0, 0, 0, "", "", "hello"},
    {P::NoVideo, Key::Cancel, P::NoVideo, 0, 0, 0, "", "", "hello"},
    {P::NoVideo, Key::F7, P::Editing, 0, 0, 0, "", "", "hello"},
    {P::NoVideo, Key::F8, P::Ready, 0, 0, 0, "", Z, "hello"},  // the position display shows nothing yet
    {P::NoVideo, Key::Open, P::Ready, 0, 0, 0, Z, Z, "hello"},

    {P::Ready, Key::F9, P::StartMarked, 4, 0, 0, "00:00:04,000", Z, "hello"},
    {P::Ready, Key::F10, P::Typing, 0, 4, 0, Z, "00:00:04,000", "hello"},
    {P::Ready, Key::Enter, P::Ready, 0, 0, 0, Z, Z, "hello"},
    {P::Ready, Key::Cancel, P::Ready, 0, 0, 0, Z, Z, "hello"},
    {P::Ready, Key::F7, P::Editing, 0, 0, 0, Z, Z, "hello"},
    {P::Ready, Key::F8, P::Ready, 0, 0, 0, Z, Z, "hello"},
    {P::Ready, Key::Open, P::Ready, 0, 0, 0, Z, Z, "hello"},

    {P::StartMarked, Key::F9, P::StartMarked, 4, 0, 0, "00:00:04,000", Z, "hello"},
    {P::StartMarked, Key::F10, P::Typing, 1, 4, 0, "00:00:01,000", "00:00:04,000", "hello"},
    {P::StartMarked, Key::Enter, P::StartMarked, 1, 0, 0, "00:00:01,000", Z, "hello"},
    {P::StartMarked, Key::Cancel, P::Ready, 0, 0, 0, Z, Z, "hello"},
    {P::StartMarked, Key::F7, P::Editing, 1, 0, 0, "00:00:01,000", Z, "hello"},
    {P::StartMarked, Key::F8, P::Ready, 1, 0, 0, Z, Z, "hello"},
    {P::StartMarked, Key::Open, P::Ready, 1, 0, 0, Z, Z, "hello"},

    {P::Typing, Key::F9, P::Typing, 1, 2.5, 0, "00:00:01,000", "00:00:02,500", "hello"},
    {P::Typing, Key::F10, P::Typing, 1, 2.5, 0, "00:00:01,000", "00:00:02,500", "hello"},
    // The next cue starts where this one ended; the box is emptied for it.
    {P::Typing, Key::Enter, P::Ready, 2.5, 2.5, 1, "00:00:02,500", Z, ""},
    {P::Typing, Key::Cancel, P::Ready, 0, 0, 0, Z, Z, "hello"},
    {P::Typing, Key::F7, P::Editing, 1, 2.5, 0, "00:00:01,000", "00:00:02,500", "hello"},
    {P::Typing, Key::F8, P::Ready, 1, 2.5, 0, Z, Z, "hello"},
    {P::Typing, Key::Open, P::Ready, 1, 2.5, 0, Z, Z, "hello"},

    {P::Editing, Key::F9, P::Editing, 1, 2.5, 0, "00:00:01,000", "00:00:02,500", "hello"},
    {P::Editing, Key::F10, P::Editing, 1, 2.5, 0, "00:00:01,000", "00:00:02,500", "hello"},
    {P::Editing, Key::Enter, P::Editing, 1, 2.5, 0, "00:00:01,000", "00:00:02,500", "hello"},
    {P::Editing, Key::Cancel, P::Editing, 1, 2.5, 0, "00:00:01,000", "00:00:02,500", "hello"},
    {P::Editing, Key::F7, P::Editing, 1, 2.5, 0, "00:00:01,000", "00:00:02,500", "hello"},
    {P::Editing, Key::F8, P::Ready, 1, 2.5, 0, Z, Z, "hello"},
    // The list stays open over a video opened from it: the mark keys wait for F8.
    {P::Editing, Key::Open, P::Editing, 1, 2.5, 0, Z, Z, "hello"},
};

void reach(Session& s, CapturePhase phase)
{
    if (phase != P::NoVideo)
        s.press(Key::Open);
    if (phase == P::StartMarked || phase == P::Typing || phase == P::Editing) {
        s.at(1);
        s.press(Key::F9);
    }
    if (phase == P::Typing || phase == P::Editing) {
        s.at(2.5);
        s.press(Key::F10);
    }
    if (phase == P::Editing)
        s.press(Key::F7);
    s.session.setCueText(QStringLiteral("hello"));
    ASSERT_EQ(s.session.phase(), phase);
}

const char* name(CapturePhase phase)
{
    static const char* const names[] = {"no video", "ready", "start marked", "typing", "editing"};
    return names[static_cast<int>(phase)];
}

const char* name(Key key)
{
    static const char* const names[] = {"F9", "F10", "Enter", "cancel", "F7", "F8", "open"};
    return names[static_cast<int>(key)];
}

TEST(CaptureSessionTest, EveryKeyInEveryPhase)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(name(c.key)) + " in " + name(c.from));
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        Session s(folder.path());
        reach(s, c.from);
        s.at(4);
        s.press(c.key);
        EXPECT_STREQ(name(s.session.phase()), name(c.phase));
        EXPECT_EQ(s.session.marksOpen(), c.phase != P::Typing && c.phase != P::Editing);
        EXPECT_EQ(s.session.marks().CueStart, c.cueStart);
        EXPECT_EQ(s.session.marks().CueEnd, c.cueEnd);
        EXPECT_EQ(s.session.marks().CueCount, c.cueCount);
        EXPECT_EQ(s.session.startText(), QLatin1String(c.start));
        EXPECT_EQ(s.session.endText(), QLatin1String(c.end));
        EXPECT_EQ(s.session.cueText(), QLatin1String(c.cue));
        s.docs.waitForSaves();
        EXPECT_EQ(s.docs.cues().cues().size(), static_cast<size_t>(c.cueCount));
        EXPECT_TRUE(s.reports.isEmpty()) << s.reports.join(u'\n').toStdString();
    }
}

}  // namespace
