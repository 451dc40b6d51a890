#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "capture/CaptureState.h"
#include "style/AssScript.h"
#include "style/StylePrefix.h"
#include "style/SubtitlePreview.h"
#include "subtitles/SubtitleDocuments.h"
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

    QString documentScript(const QString& extra = {}) const
    {
        return AssScript(AssEvents(docs.formatted().lines()) + extra);
    }

    CaptureState state;  // no subtitle path: nothing is written
    SubtitleDocuments docs{state, [](const QString& message) { FAIL() << message.toStdString(); }};
    StylePair pair;
    FakePlayer player;
    SubtitlePreview preview{player, docs};
};

TEST_F(SubtitlePreviewTest, EveryDocumentChangeShowsTheFormattedDocument)
{
    EXPECT_TRUE(preview.isEnabled());
    commit(1, "00:00:01,000", "00:00:02,000", QStringLiteral("one"));
    EXPECT_EQ(player.subtitleScript, documentScript());
    EXPECT_TRUE(player.subtitleScript.contains(QStringLiteral("Dialogue: 0,0:00:01.00,0:00:02.00,")));
    commit(2, "00:00:03,000", "00:00:04,000", QStringLiteral("two"));
    EXPECT_EQ(player.subtitleScript, documentScript());
    EXPECT_TRUE(player.subtitleScript.contains(QStringLiteral("Dialogue: 0,0:00:03.00,0:00:04.00,")));
    EXPECT_EQ(player.count(QStringLiteral("script")), 2);

    // A save that changed nothing (the plain file's, say) sends nothing again.
    preview.documentChanged();
    EXPECT_EQ(player.count(QStringLiteral("script")), 2);

    docs.clear();
    preview.documentChanged();
    EXPECT_EQ(player.subtitleScript, QString());
}

TEST_F(SubtitlePreviewTest, TypedCueShowsOverTheDocumentUntilTypingEnds)
{
    commit(1, "00:00:01,000", "00:00:02,000", QStringLiteral("one"));
    const QString shownBefore = player.subtitleScript;

    const char* typed[] = {"t", "ty", "typ"};
    for (const char* text : typed) {
        const QString line = FormattedCueLine(pair, QLatin1String(text), false);
        preview.typing(QStringLiteral("00:00:02,000"), QStringLiteral("00:00:03,500"), line);
        EXPECT_EQ(player.subtitleScript, documentScript(AssExtraEvent(QStringLiteral("00:00:02,000"),
                                                                      QStringLiteral("00:00:03,500"), line)))
            << text;
        EXPECT_TRUE(player.subtitleScript.endsWith(
            QStringLiteral("Dialogue: 1,0:00:02.00,0:00:03.50,Default,,0,0,0,,") + AssEventText({line}) +
            u'\n'));
    }
    preview.typingEnded();
    EXPECT_EQ(player.subtitleScript, shownBefore);
}

TEST_F(SubtitlePreviewTest, CommittingTheTypedCueShowsItOnceAtOnce)
{
    commit(1, "00:00:01,000", "00:00:02,000", QStringLiteral("one"));
    preview.typing(QStringLiteral("00:00:02,000"), QStringLiteral("00:00:03,000"),
                   FormattedCueLine(pair, QStringLiteral("two"), false));
    const int calls = player.count(QStringLiteral("script"));

    // The capture cycle appends the cue first and ends typing after.
    commit(2, "00:00:02,000", "00:00:03,000", QStringLiteral("two"));
    EXPECT_EQ(player.subtitleScript, documentScript());
    preview.typingEnded();
    EXPECT_EQ(player.count(QStringLiteral("script")), calls + 1);

    // A different cue committed while typing leaves the typed one shown.
    preview.typing(QStringLiteral("00:00:03,000"), QStringLiteral("00:00:04,000"),
                   FormattedCueLine(pair, QStringLiteral("typed"), false));
    commit(3, "00:00:05,000", "00:00:06,000", QStringLiteral("other"));
    EXPECT_TRUE(player.subtitleScript.contains(QStringLiteral("Dialogue: 1,0:00:03.00,0:00:04.00,")));
}

TEST_F(SubtitlePreviewTest, TypingIntoAnEmptyDocumentShowsJustThatCue)
{
    preview.typing(QStringLiteral("00:00:00,001"), QStringLiteral("00:00:01,000"), QStringLiteral("first"));
    EXPECT_EQ(player.subtitleScript,
              AssScript(QStringLiteral("Dialogue: 1,0:00:00.00,0:00:01.00,Default,,0,0,0,,first\n")));
    preview.typingEnded();
    EXPECT_EQ(player.subtitleScript, QString());
}

TEST_F(SubtitlePreviewTest, OffRemovesTheTrackAndOnShowsTheDocumentAsItIsThen)
{
    commit(1, "00:00:01,000", "00:00:02,000", QStringLiteral("one"));
    preview.setEnabled(false);
    EXPECT_FALSE(preview.isEnabled());
    EXPECT_EQ(player.subtitleScript, QString());

    const int calls = player.count(QStringLiteral("script"));
    commit(2, "00:00:03,000", "00:00:04,000", QStringLiteral("two"));
    preview.typing(QStringLiteral("00:00:04,000"), QStringLiteral("00:00:05,000"), QStringLiteral("typed"));
    EXPECT_EQ(player.count(QStringLiteral("script")), calls) << "nothing is shown while off";

    preview.setEnabled(true);
    EXPECT_EQ(player.subtitleScript,
              documentScript(AssExtraEvent(QStringLiteral("00:00:04,000"), QStringLiteral("00:00:05,000"),
                                           QStringLiteral("typed"))));
}

}  // namespace

namespace {

TEST_F(SubtitlePreviewTest, TrackHoldsTheCuesNearThePositionAndFollowsIt)
{
    player.position = 1000;
    commit(1, "00:00:01,000", "00:00:02,000", QStringLiteral("early"));
    commit(2, "00:16:40,000", "00:16:42,000", QStringLiteral("here"));
    EXPECT_FALSE(player.subtitleScript.contains(QStringLiteral("early")));
    EXPECT_TRUE(player.subtitleScript.contains(QStringLiteral("here")));

    player.position = 1010;  // still well inside the stretch: the track stays
    const int scripts = player.count(QStringLiteral("script"));
    preview.followPosition();
    EXPECT_EQ(player.count(QStringLiteral("script")), scripts);

    player.position = 1.5;  // a jump back to the start
    preview.followPosition();
    EXPECT_TRUE(player.subtitleScript.contains(QStringLiteral("early")));
    EXPECT_FALSE(player.subtitleScript.contains(QStringLiteral("here")));
}

}  // namespace
