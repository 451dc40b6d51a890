// Snapping marks to speech in the main window with the fake player: where F9 and F10 put the marks (the
// boxes, the marks the loop uses, the files) for speech boundaries near the presses, looked up as the
// envelope's own rule picks them; the setting in the video panel's menu, stored and read at start.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSettings>

#include "WindowFixture.h"
#include "app/VideoPanelMenu.h"
#include "audio/SpeechBoundaries.h"
#include "capture/MarkSettings.h"
#include "capture/TimeCode.h"

namespace {

// Drives the window through presses and menu triggers, then compares what it holds with expected
// values. Each row of the table at the end runs one parameterised test: a first cue is committed
// up to 10 s, the row's boundaries, reaction time and switch are set, and two presses make a
// second cue. Its times are read from the marks, then the boxes, and after Enter from the plain
// file. A separate test toggles the menu entry and opens a second window on the same settings
// store.
struct SnapCase {
    const char* name;
    bool snap;
    int reactionMs;
    std::vector<int> startsMs;  // where speech starts and ends in the video, ascending
    std::vector<int> endsMs;
    double startPress;  // seconds; the cue before ends at 10 s
    double endPress;
    double start;  // where the marks land
    double end;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SnapCase; a failing case is then printed by its name.
void PrintTo(const SnapCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpeechSnapTest : public WindowFixture, public ::testing::WithParamInterface<SnapCase> {
protected:
    void standAt(double seconds)
    {
        // The fraction is dropped for the text only: 12.25 gives the position 12.25 with the text
        // "00:12".
        const int whole = int(seconds);
        at(seconds, qPrintable(QStringLiteral("%1:%2")
                                   .arg(whole / 60, 2, 10, QChar(u'0'))
                                   .arg(whole % 60, 2, 10, QChar(u'0'))));
    }
    void markAndCommit(double start, double end, const QString& text)
    {
        standAt(start);
        form.StartTimeButton->click();
        standAt(end);
        form.EndTimeButton->click();
        type(text);
        pressEnter();
    }
    // The start and end of the cue on this time line of the plain file, in seconds.
    std::pair<long double, long double> writtenTimes(int timeLine)
    {
        const QStringList lines =
            QString::fromUtf8(readBytes(form, file("NoFormattalk.srt"))).split(QStringLiteral("\r\n"));
        // A file that is too short gives -1 for both times, so the comparison fails instead of
        // indexing past the list.
        if (timeLine >= lines.size())
            return {-1, -1};
        const QStringList ends = lines[timeLine].split(QStringLiteral(" --> "));
        return {TimeCodeToSeconds(ends.first()), TimeCodeToSeconds(ends.last())};
    }
};

// Converts between the seconds of the marks and the whole milliseconds of the boundaries: 12.25 is
// looked up as 12250, and a hit at 12000 comes back as 12.0. No hit stays empty.
std::optional<long double> nearest(const std::vector<int>& boundariesMs, long double press)
{
    const std::optional<int> ms = NearestBoundary(boundariesMs, int(std::llround(press * 1000)));
    return ms ? std::optional<long double>(*ms / 1000.0L) : std::nullopt;
}

TEST_P(SpeechSnapTest, PlacesTheMarks)
{
    const SnapCase& c = GetParam();
    openVideo();
    // Has to come before the boundaries and settings below, or they could shift the end at 10 s
    // that the cases rely on.
    markAndCommit(1, 10, QStringLiteral("before"));  // a cue before, unsnapped, ending at 10 s
    form.app().capture().setSpeechBoundaries({[&](long double press) { return nearest(c.startsMs, press); },
                                              [&](long double press) { return nearest(c.endsMs, press); }});
    form.app().markSettings().setReactionTime(c.reactionMs);
    form.app().markSettings().setSnapToSpeech(c.snap);

    standAt(c.startPress);
    form.StartTimeButton->click();
    standAt(c.endPress);
    form.EndTimeButton->click();
    EXPECT_NEAR(double(form.app().marks().CueStart), c.start, 1e-9);
    EXPECT_NEAR(double(form.app().marks().CueEnd), c.end, 1e-9);
    // The expected time goes through a time code as well, so both sides lose the same precision.
    EXPECT_EQ(TimeCodeToSeconds(form.Edit1->text()), TimeCodeToSeconds(TimeCodeFromSeconds(c.start)));
    EXPECT_EQ(TimeCodeToSeconds(form.Edit2->text()), TimeCodeToSeconds(TimeCodeFromSeconds(c.end)));
    type(QStringLiteral("snapped"));
    pressEnter();
    // Lines count from 0: number, times, text and blank line of the first cue are 0 to 3, the
    // second cue's number is 4 and its times 5.
    const auto [start, end] = writtenTimes(5);
    // The file holds whole milliseconds, hence a tolerance just over one.
    EXPECT_NEAR(double(start), c.start, 0.0011);
    EXPECT_NEAR(double(end), c.end, 0.0011);
}

// The look-up starts from the press itself, not from the press less the reaction time: with 100
// ms, a start at 11600 is 650 ms before 12.25 and is passed over, though only 550 ms before 12.15.
// A boundary that would break the order of times also gives way to the reaction time: 9.9 lies
// before 10, so 10.3 becomes 10.1. The names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SpeechSnapTest,
    ::testing::Values(
        SnapCase{"SnapsBothToTheSpeechBeforeThePresses", true, 0, {12000}, {14000}, 12.25, 14.25, 12.0, 14.0},
        SnapCase{
            "SnapsToABoundaryUpTo200MsAfterThePress", true, 0, {12400}, {14150}, 12.25, 14.0, 12.4, 14.15},
        SnapCase{"LeavesTheReactionTimeWhereNoSpeechIsFound", true, 200, {}, {}, 12.25, 14.25, 12.05, 14.05},
        SnapCase{"LooksBackNoFurtherThan600Ms", true, 100, {11600}, {13500}, 12.25, 14.25, 12.15, 14.15},
        SnapCase{"TakesTheLatestBeforeThePressOverOneAfter",
                 true,
                 0,
                 {11900, 12300},
                 {13950, 14400},
                 12.25,
                 14.25,
                 11.9,
                 13.95},
        SnapCase{
            "NeverMovesAStartBeforeTheCueBeforeEnds", true, 200, {9900}, {11000}, 10.3, 11.2, 10.1, 11.0},
        SnapCase{"NeverMovesAnEndToOrBeforeItsStart", true, 200, {12000}, {12000}, 12.25, 12.4, 12.0, 12.2},
        SnapCase{"OffTheMarksAreThePressesLessTheReactionTime",
                 false,
                 100,
                 {12000},
                 {14000},
                 12.25,
                 14.25,
                 12.15,
                 14.15}),
    [](const auto& info) { return std::string(info.param.name); });

class SnapSettingTest : public WindowFixture {};

TEST_F(SnapSettingTest, SnappingIsSwitchedInTheVideoPanelMenuStoredAndReadAtStart)
{
    QAction* entry = form.app().videoPanelMenu().snapToSpeechEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(form.app().videoPanelMenu().actions().contains(entry));
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(form.app().markSettings().snapToSpeech());

    // Builds a new QSettings at each call, so every check sees the value stored at that moment.
    const auto stored = [&] {
        return QSettings(store.location(), QSettings::IniFormat).value(QStringLiteral("srtSnapToSpeech"));
    };
    entry->trigger();
    EXPECT_EQ(stored(), QStringLiteral("1"));
    EXPECT_TRUE(form.app().markSettings().snapToSpeech());
    EXPECT_TRUE(entry->isChecked());
    {
        // The player is declared before the window that uses it, so it is destroyed after it.
        FakePlayer otherPlayer;
        TForm1 other{otherPlayer, nullptr, nullptr, store};
        EXPECT_TRUE(other.app().markSettings().snapToSpeech());
        EXPECT_TRUE(other.app().videoPanelMenu().snapToSpeechEntry()->isChecked());
    }
    // Switching off stores "0" rather than removing the key.
    entry->trigger();
    EXPECT_EQ(stored(), QStringLiteral("0"));
    EXPECT_FALSE(form.app().markSettings().snapToSpeech());
}

}  // namespace
