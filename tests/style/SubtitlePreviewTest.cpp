#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "style/AssScript.h"
#include "style/StylePrefix.h"
#include "style/SubtitlePreview.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/SubtitleNames.h"
#include "support/FakePlayer.h"

namespace {

class SubtitlePreviewTest : public ::testing::Test {
protected:
    SubtitlePreviewTest() { pair.setDefault(); }

    void commit(int number, const char* start, const char* end, const QString& text)
    {
        docs.AppendCueBlock(number, QLatin1String(start), QLatin1String(end), text, pair, false);
        preview.documentChanged();
    }

    // The event a committed cue of this text is drawn with.
    QString event(const QString& text) const { return AssEventText({FormattedCueLine(pair, text, false)}); }
    QString events(std::initializer_list<QString> texts) const
    {
        QString all;
        for (const QString& text : texts)
            all += event(text) + u'\n';
        return all;
    }

    void at(double seconds)
    {
        player.position = seconds;
        preview.followPosition();
    }

    int overlayCalls() const
    {
        return static_cast<int>(player.calls.filter(QStringLiteral("overlay")).size());
    }

    SubtitleNames names;  // no subtitle path: nothing is written
    DocumentPair docs{names, [](const QString& message) { FAIL() << message.toStdString(); }};
    StylePair pair;
    FakePlayer player;
    SubtitlePreview preview{player, docs};
};

TEST_F(SubtitlePreviewTest, CommittedCuesShowWhileThePositionIsWithinTheirTimesOnly)
{
    EXPECT_TRUE(preview.isEnabled());
    commit(1, "00:00:01,000", "00:00:02,000", QStringLiteral("one"));
    commit(2, "00:00:01,500", "00:00:03,000", QStringLiteral("two"));
    commit(3, "00:00:05,000", "00:00:06,000", QStringLiteral("three"));

    const struct {
        double position;
        QString shown;
    } cases[] = {
        {0.999, {}},
        {1.0, events({QStringLiteral("one")})},
        {1.6, events({QStringLiteral("one"), QStringLiteral("two")})},
        {2.0, events({QStringLiteral("two")})},  // a cue's end is the first instant without it
        {3.0, {}},
        {5.5, events({QStringLiteral("three")})},
        {0.5, {}},  // a jump back
        {1.7, events({QStringLiteral("one"), QStringLiteral("two")})},
    };
    for (const auto& c : cases) {
        at(c.position);
        EXPECT_EQ(player.overlays.value(0), c.shown) << c.position;
        EXPECT_EQ(player.overlays.value(1), QString()) << c.position;
    }

    // Within a stretch where the same cues stand, the player is not called again.
    const int calls = overlayCalls();
    for (const double position : {1.75, 1.8, 1.9, 1.999})
        at(position);
    EXPECT_EQ(overlayCalls(), calls);
}

TEST_F(SubtitlePreviewTest, ChangesShowAtOnceAndUnchangedOnesSendNothing)
{
    player.position = 1.5;
    commit(1, "00:00:01,000", "00:00:02,000", QStringLiteral("one"));
    EXPECT_EQ(player.overlays.value(0), events({QStringLiteral("one")}));
    const int calls = overlayCalls();
    commit(2, "00:00:04,000", "00:00:05,000", QStringLiteral("later"));
    preview.documentChanged();  // a save that changed nothing (the plain file's, say)
    EXPECT_EQ(overlayCalls(), calls);

    // An edited text and an edited time line, as the cue list editor makes them.
    docs.formatted().setLine(2, FormattedCueLine(pair, QStringLiteral("edited"), false));
    preview.documentChanged();
    EXPECT_EQ(player.overlays.value(0), events({QStringLiteral("edited")}));
    docs.formatted().setLine(5, QStringLiteral("00:00:01,200 --> 00:00:05,000"));
    preview.documentChanged();
    EXPECT_EQ(player.overlays.value(0), events({QStringLiteral("edited"), QStringLiteral("later")}));

    docs.clear();
    preview.documentChanged();
    EXPECT_EQ(player.overlays.value(0), QString());
}

TEST_F(SubtitlePreviewTest, TypedCueShowsOverItsStretchAboveTheDocumentUntilTypingEnds)
{
    commit(1, "00:00:01,000", "00:00:03,000", QStringLiteral("one"));
    at(2.5);
    const QString document = player.overlays.value(0);

    for (const char* text : {"t", "ty", "typ"}) {
        const QString line = FormattedCueLine(pair, QLatin1String(text), false);
        preview.typing(QStringLiteral("00:00:02,000"), QStringLiteral("00:00:03,500"), line);
        EXPECT_EQ(player.overlays.value(1), AssEventText({line}) + u'\n') << text;
        EXPECT_EQ(player.overlays.value(0), document) << "the document's cues stay on their own layer";
    }
    at(3.2);
    EXPECT_EQ(player.overlays.value(1), event(QStringLiteral("typ")) + u'\n');
    EXPECT_EQ(player.overlays.value(0), QString());
    at(3.5);  // the loop jumps back from here
    EXPECT_EQ(player.overlays.value(1), QString());
    at(2.0);
    EXPECT_EQ(player.overlays.value(1), event(QStringLiteral("typ")) + u'\n');

    preview.typingEnded();
    EXPECT_EQ(player.overlays.value(1), QString());
    EXPECT_EQ(player.overlays.value(0), document);
}

TEST_F(SubtitlePreviewTest, CommittingTheTypedCueShowsItOnceAtOnce)
{
    player.position = 2.5;
    preview.typing(QStringLiteral("00:00:02,000"), QStringLiteral("00:00:03,000"),
                   FormattedCueLine(pair, QStringLiteral("two"), false));
    EXPECT_EQ(player.overlays.value(1), event(QStringLiteral("two")) + u'\n');

    // The capture cycle appends the cue first and ends typing after.
    commit(1, "00:00:02,000", "00:00:03,000", QStringLiteral("two"));
    EXPECT_EQ(player.overlays.value(0), events({QStringLiteral("two")}));
    EXPECT_EQ(player.overlays.value(1), QString());
    const int calls = overlayCalls();
    preview.typingEnded();
    EXPECT_EQ(overlayCalls(), calls);

    // A different cue committed while typing leaves the typed one shown.
    preview.typing(QStringLiteral("00:00:02,000"), QStringLiteral("00:00:04,000"),
                   FormattedCueLine(pair, QStringLiteral("typed"), false));
    commit(2, "00:00:02,400", "00:00:06,000", QStringLiteral("other"));
    EXPECT_EQ(player.overlays.value(1), event(QStringLiteral("typed")) + u'\n');
    EXPECT_EQ(player.overlays.value(0), events({QStringLiteral("two"), QStringLiteral("other")}));
}

TEST_F(SubtitlePreviewTest, OffShowsNothingAndOnShowsTheDocumentAsItIsThen)
{
    player.position = 1.5;
    commit(1, "00:00:01,000", "00:00:02,000", QStringLiteral("one"));
    preview.setEnabled(false);
    EXPECT_FALSE(preview.isEnabled());
    EXPECT_EQ(player.overlays.value(0), QString());

    const int calls = overlayCalls();
    commit(2, "00:00:01,200", "00:00:04,000", QStringLiteral("two"));
    preview.typing(QStringLiteral("00:00:01,000"), QStringLiteral("00:00:05,000"), QStringLiteral("typed"));
    at(1.6);
    EXPECT_EQ(overlayCalls(), calls) << "nothing is shown while off";

    preview.setEnabled(true);
    EXPECT_EQ(player.overlays.value(0), events({QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(player.overlays.value(1), QStringLiteral("typed\n"));
}

// Cues out of time order and a long cue among short ones are all found, in document order.
TEST_F(SubtitlePreviewTest, CuesStandingTogetherAreFoundWhateverTheirOrder)
{
    commit(1, "00:10:00,000", "00:10:02,000", QStringLiteral("late"));
    commit(2, "00:00:00,000", "00:20:00,000", QStringLiteral("long"));
    for (int n = 0; n < 50; ++n)
        commit(3 + n, qPrintable(QStringLiteral("00:%1:00,000").arg(n, 2, 10, QChar(u'0'))),
               qPrintable(QStringLiteral("00:%1:01,000").arg(n, 2, 10, QChar(u'0'))),
               QStringLiteral("s%1").arg(n));
    at(600.5);
    EXPECT_EQ(player.overlays.value(0),
              events({QStringLiteral("late"), QStringLiteral("long"), QStringLiteral("s10")}));
    at(1199.5);
    EXPECT_EQ(player.overlays.value(0), events({QStringLiteral("long")}));
    at(1200);  // as the long cue ends, the next short one begins
    EXPECT_EQ(player.overlays.value(0), events({QStringLiteral("s20")}));
}

// Whatever changes come one after another, the preview that followed them shows what one that
// reads the final document afresh shows.
TEST_F(SubtitlePreviewTest, FollowingChangesShowsWhatReadingAfreshShows)
{
    for (int n = 1; n <= 6; ++n)
        commit(n, qPrintable(QStringLiteral("00:00:%1,000").arg(2 * n, 2, 10, QChar(u'0'))),
               qPrintable(QStringLiteral("00:00:%1,500").arg(2 * n + 1, 2, 10, QChar(u'0'))),
               QStringLiteral("cue %1").arg(n));
    SubtitleDocument& formatted = docs.formatted();
    const struct {
        qsizetype line;
        const char* text;
    } edits[] = {
        {5, "00:00:03,000 --> 00:00:09,000"},  // a cue made longer
        {6, "changed text"},
        {9, "not a time line"},                 // a cue lost: its text falls to nobody
        {9, "00:00:06,000 --> 00:00:06,900"},   // and found again
        {7, ""},                                // an empty line removed ...
        {7, "a second text line"},              // ... then text where it stood
        {11, ""},                               // a cue's only text line emptied
        {13, "00:00:20,000 --> 00:00:10,000"},  // ends before it starts
        {0, "00:00:00,500 --> 00:00:30,000"},   // the number line becomes a time line
    };
    for (const auto& edit : edits) {
        formatted.setLine(edit.line, QLatin1String(edit.text));
        preview.documentChanged();
        commit(100 + int(edit.line), "00:00:07,000", "00:00:07,500", QLatin1String(edit.text));

        FakePlayer freshPlayer;
        SubtitlePreview fresh(freshPlayer, docs);
        fresh.documentChanged();
        for (double position = 0; position < 16; position += 0.25) {
            player.position = freshPlayer.position = position;
            preview.followPosition();
            fresh.followPosition();
            ASSERT_EQ(player.overlays.value(0), freshPlayer.overlays.value(0))
                << "after line " << edit.line << " became \"" << edit.text << "\", at " << position << " s";
        }
    }
}

}  // namespace
