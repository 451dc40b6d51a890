#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "style/AssScript.h"
#include "style/StylePrefix.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/SubtitleNames.h"
#include "subtitles/SubtitlePreview.h"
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

    // An edit of a line of the plain cue list, carried into the formatted document as the cue list
    // editor carries it.
    void edit(qsizetype line, const QString& text)
    {
        const QString before = docs.plain().lines()[line];
        docs.plain().setLine(line, text);
        docs.cues().carryPlainEdit(
            line, before, [this](const QString& cueText) { return FormattedCueLine(pair, cueText, false); });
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
    edit(2, QStringLiteral("edited"));
    EXPECT_EQ(player.overlays.value(0), events({QStringLiteral("edited")}));
    edit(5, QStringLiteral("00:00:01,200 --> 00:00:05,000"));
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
// A loaded document's cues, drawn each within its times; blocks whose times do not read draw nothing.
TEST_F(SubtitlePreviewTest, ALoadedDocumentShowsEachCueWithinItsTimes)
{
    const struct {
        const char* name;
        const char16_t* document;
        QList<QPair<double, QString>> shown;  // at a position, the event drawn ("" for none)
    } cases[] = {
        {"default style",
         u"1\r\n00:00:01,000 --> 00:00:02,500\r\n{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>一</b>\r\n\r\n"
         u"2\r\n00:00:02,500 --> "
         u"00:00:04,000\r\n{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>二</b>\r\n\r\n",
         {{0.5, ""},
          {1.5, QStringLiteral(u"{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}{\\b1}一{\\b0}")},
          {2.5, QStringLiteral(u"{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}{\\b1}二{\\b0}")},
          {4.0, ""}}},
        {"custom style",
         u"1\r\n00:01:00,004 --> 00:01:02,996\r\n<font "
         u"color=#FF0000>{\\fnArial\\fs30\\pos(190,270)\\}TEXT\r\n\r\n",
         {{61, QStringLiteral("{\\c&H0000FF&}{\\fnArial\\fs30\\pos(190,270)\\}TEXT")}}},
        {"damaged blocks left out",
         u"1\r\nno time line here\r\n\r\n"
         u"2\r\n00:00:0x,000 --> 00:00:02,000\r\nbad start\r\n\r\n"
         u"3\r\n00:00:05,000 --> 00:00:04,000\r\nends before it starts\r\n\r\n"
         u"4\r\n00:00:06,000 -> 00:00:07,000\r\nno arrow\r\n\r\n"
         u"5\r\n00:00:08,000 --> 00:00:09,000\r\nkept\r\n\r\n"
         u"6\r\n\r\n"
         u"00:00:10,000\r\n",
         {{1.5, ""}, {4.5, ""}, {6.5, ""}, {8.5, "kept"}, {10, ""}}},
        {"blocks that lost their empty line, a last block without one, several text lines",
         u"1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\n2\r\n00:00:02,000 --> 00:00:03,000\r\nsecond\r\n"
         u"line two\r\n3\r\n00:00:03,000 --> 00:00:04,000\r\nlast",
         {{1.5, "first"}, {2.5, "second\\Nline two"}, {3.5, "last"}}},
        {"text that looks like an arrow stays text",
         u"1\r\n00:00:01,000 --> 00:00:02,000\r\na --> b\r\n\r\n",
         {{1.5, "a --> b"}}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.document);
        docs.formatted().replaceText(text);
        docs.plain().replaceText(text);
        preview.documentChanged();
        for (const auto& [position, event] : c.shown) {
            at(position);
            EXPECT_EQ(player.overlays.value(0), event.isEmpty() ? QString() : event + u'\n')
                << c.name << " at " << position;
        }
    }
}

// However many cues a file stacks at one time, the renderer is handed the first sixteen.
TEST_F(SubtitlePreviewTest, AtMostSixteenCuesAreDrawnAtOnce)
{
    player.position = 1.5;
    for (int n = 1; n <= 40; ++n)
        commit(n, "00:00:01,000", "00:00:02,000", QStringLiteral("cue %1").arg(n));
    QStringList first;
    for (int n = 1; n <= 16; ++n)
        first << event(QStringLiteral("cue %1").arg(n));
    EXPECT_EQ(player.overlays.value(0), first.join(u'\n') + u'\n');
}

// Whatever the edits, the preview shows what a preview made afresh over the same documents shows.
TEST_F(SubtitlePreviewTest, FollowingChangesShowsWhatReadingAfreshShows)
{
    for (int n = 1; n <= 6; ++n)
        commit(n, qPrintable(QStringLiteral("00:00:%1,000").arg(2 * n, 2, 10, QChar(u'0'))),
               qPrintable(QStringLiteral("00:00:%1,500").arg(2 * n + 1, 2, 10, QChar(u'0'))),
               QStringLiteral("cue %1").arg(n));
    const struct {
        qsizetype line;
        const char* text;
    } edits[] = {
        {5, "00:00:03,000 --> 00:00:09,000"},  // a cue made longer
        {6, "changed text"},
        {9, "not a time line"},                 // a cue's times lost
        {9, "00:00:06,000 --> 00:00:06,900"},   // and found again
        {7, ""},                                // an empty line removed ...
        {7, "a second text line"},              // ... then text where it stood
        {11, ""},                               // a cue's only text line emptied
        {13, "00:00:20,000 --> 00:00:10,000"},  // ends before it starts
        {0, "00:00:00,500 --> 00:00:30,000"},   // the number line becomes a time line
    };
    for (const auto& change : edits) {
        edit(change.line, QLatin1String(change.text));
        commit(100 + int(change.line), "00:00:07,000", "00:00:07,500", QLatin1String(change.text));

        FakePlayer freshPlayer;
        SubtitlePreview fresh(freshPlayer, docs);
        fresh.documentChanged();
        for (double position = 0; position < 16; position += 0.25) {
            player.position = freshPlayer.position = position;
            preview.followPosition();
            fresh.followPosition();
            ASSERT_EQ(player.overlays.value(0), freshPlayer.overlays.value(0))
                << "after line " << change.line << " became \"" << change.text << "\", at " << position
                << " s";
        }
    }
}

}  // namespace
