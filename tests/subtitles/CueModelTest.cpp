#include <gtest/gtest.h>

#include "support/CueText.h"
#include "support/QtPrint.h"

#include "capture/TimeCode.h"
#include "subtitles/CueModel.h"
#include "subtitles/ReopenText.h"

namespace {

using Kind = CueModel::LineKind;

CueModel modelOf(const QString& plainText)
{
    CueModel model;
    model.plain().replaceText(plainText);
    model.follow();
    return model;
}

// What an edit of each line means: its place in its cue decides, not what it holds while typed.
TEST(CueModel, EachLineHasItsPlaceInItsCue)
{
    struct Case {
        const char* what;
        QString text;
        QList<Kind> kinds;
    };
    const Kind O = Kind::Outside, H = Kind::Head, F = Kind::FirstText, M = Kind::MoreText;
    const Case cases[] = {
        {"two cues", CueDocumentText({"a", "b"}), {H, H, F, O, H, H, F, O}},
        {"a time line retyped from its first character", "1\r\n0\r\nHello\r\n\r\n", {H, H, F, O}},
        {"a time line with its arrow broken", "1\r\n00:00:01,000 -> 00:00:02,000\r\nHello\r\n", {H, H, F}},
        {"two text lines, an arrow in the second",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\ngo --> on\r\n\r\n",
         {H, H, F, M, O}},
        {"no number line", "\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n", {O, H, F}},
        {"a lone line", "7\r\n\r\n", {H, O}},
        {"no empty line before the next cue",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nb\r\n",
         {H, H, F, H, H, F}},
    };
    for (const Case& c : cases) {
        const CueModel model = modelOf(c.text);
        QList<Kind> kinds;
        for (qsizetype line = 0; line < model.plain().lineCount(); ++line)
            kinds << model.kindOf(line);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

// The cue a commit follows and the number it continues from, for files as they come.
TEST(CueModel, LastTimedCueAndHighestNumber)
{
    struct Case {
        const char* what;
        QString text;
        QString start;  // the last timed cue's; empty for none
        QString end;
        int number;
    };
    const Case cases[] = {
        {"three cues", CueDocumentText({"a", "b", "c"}), "00:00:03,000", "00:00:03,500", 3},
        {"leading empty lines", "\r\n\r\n" + CueDocumentText({"a"}), "00:00:01,000", "00:00:01,500", 1},
        {"line feeds only", "7\n00:01:00,000 --> 00:01:02,345\nx\n\n", "00:01:00,000", "00:01:02,345", 7},
        {"no final line break", "1\r\n00:01:00,000 --> 00:01:02,345", "00:01:00,000", "00:01:02,345", 1},
        {"blanks after the end code", "2\r\n00:01:00,000 --> 00:01:02,345 \t\r\n", "00:01:00,000",
         "00:01:02,345", 2},
        {"an arrow in the last cue's text", CueDocumentText({"a", "go --> there"}), "00:00:02,000",
         "00:00:02,500", 2},
        {"a time line with more after it as the last cue's text",
         CueDocumentText({"a", "00:00:09,000 --> 00:00:09,500 x"}), "00:00:02,000", "00:00:02,500", 2},
        {"a cue text of exactly a time line's form starts a cue",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\nsee\r\n00:00:08,000 --> 00:00:09,000\r\n\r\n", "00:00:08,000",
         "00:00:09,000", 1},
        {"a damaged last block, cut short",
         CueDocumentText({"a", "b", "c", "d", "e"}) + "6\r\n00:00:06,000 --> 00:0", "00:00:05,000",
         "00:00:05,500", 6},
        {"a last time line that does not read", CueDocumentText({"a"}) + "6\r\n99:99:99,999 --> xx\r\n",
         "00:00:01,000", "00:00:01,500", 6},
        {"numbers out of order",
         "5\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n\r\n2\r\n00:00:03,000 --> "
         "00:00:04,000\r\nb\r\n\r\n",
         "00:00:03,000", "00:00:04,000", 5},
        {"no number lines: the timed cues are counted",
         "00:00:01,000 --> 00:00:02,000\r\na\r\n\r\nx\r\n00:00:03,000 --> 00:00:04,000\r\n", "00:00:03,000",
         "00:00:04,000", 2},
        {"no time line", "just some text --> here\r\n", {}, {}, 0},
        {"empty", "", {}, {}, 0},
    };
    for (const Case& c : cases) {
        const CueModel model = modelOf(c.text);
        const CueModel::Cue* last = model.lastTimedCue();
        EXPECT_EQ(last ? TimeLineCodes(model.plain().lines()[last->timeLine]).start : QString(), c.start)
            << c.what;
        if (last) {
            EXPECT_EQ(last->start, std::llround(TimeCodeToSeconds(c.start) * 1000)) << c.what;
            EXPECT_EQ(last->end, std::llround(TimeCodeToSeconds(c.end) * 1000)) << c.what;
        }
        EXPECT_EQ(model.highestNumber(), c.number) << c.what;
    }
}

// However the plain cue list changes, the index that followed each change is the one read afresh.
TEST(CueModel, FollowingChangesGivesWhatReadingAfreshGives)
{
    CueModel model = modelOf(CueDocumentText({"a", "b", "c", "d", "e", "f"}));
    const struct {
        qsizetype line;
        const char* text;
    } edits[] = {
        {5, "00:00:02,000 --> 00:00:09,000"},  // a cue made longer
        {6, "changed text"},
        {9, "0"},                               // a time line retyped ...
        {9, "00:00:03,000 --> 00:00:03,900"},   // ... and complete again
        {7, "2"},                               // the empty line between two cues filled: they join
        {7, ""},                                // and part again
        {10, ""},                               // a cue's only text line emptied
        {13, "00:00:20,000 --> 00:00:10,000"},  // ends before it starts
        {0, "00:00:00,500 --> 00:00:30,000"},   // the number line becomes a time line
        {1, "1"},                               // and the time line a number line
        {23, "77"},                             // the last cue's number
    };
    const auto expectAsRead = [&](const char* after) {
        const CueModel fresh = modelOf(model.plain().text());
        EXPECT_EQ(model.cues(), fresh.cues()) << after;
        EXPECT_EQ(model.highestNumber(), fresh.highestNumber()) << after;
        for (qint64 time = 0; time < 32000; time += 250) {
            EXPECT_EQ(model.overlapping(time, time + 1), fresh.overlapping(time, time + 1)) << after << time;
            EXPECT_EQ(model.timesAround(time), fresh.timesAround(time)) << after << time;
        }
    };
    for (const auto& edit : edits) {
        model.plain().setLine(edit.line, QLatin1String(edit.text));
        model.follow();
        expectAsRead(edit.text);
    }
    // A block appended after a damaged last one, and an emptied list.
    model.plain().appendLines({"8", "00:00:40,000 --> 00:00:41,000", "appended", ""});
    model.follow();
    expectAsRead("appended");
    // Taken back from the end, as an undone commit takes its block, and part of the last cue with it.
    model.plain().replaceLines(model.plain().lineCount() - 4, 4, {});
    model.follow();
    expectAsRead("a block taken back");
    model.plain().replaceLines(model.plain().lineCount() - 3, 3, {"cut short"});
    model.follow();
    expectAsRead("part of a cue taken back");
    model.plain().clear();
    model.follow();
    expectAsRead("emptied");
    EXPECT_TRUE(model.cues().empty());
}

// The stretch of time a view asks for: the cues that reach into it, ordered by their start.
TEST(CueModel, OverlappingFindsEveryCueReachingIntoAStretch)
{
    const CueModel model = modelOf(
        "1\r\n00:00:01,000 --> 00:00:10,000\r\nlong\r\n\r\n"
        "2\r\n00:00:04,000 --> 00:00:05,000\r\nshort\r\n\r\n"
        "3\r\n00:00:06,000 --> 00:00:07,000\r\nlater\r\n\r\n");
    const auto numbers = [&](qint64 from, qint64 until) {
        QList<int> found;
        for (const CueModel::Cue& cue : model.overlapping(from, until))
            found << cue.number;
        return found;
    };
    EXPECT_EQ(numbers(0, 1000), QList<int>());
    EXPECT_EQ(numbers(0, 1001), QList<int>({1}));
    EXPECT_EQ(numbers(4500, 4501), QList<int>({1, 2}));
    EXPECT_EQ(numbers(5000, 6000), QList<int>({1}));
    EXPECT_EQ(numbers(9999, 20000), QList<int>({1}));
    EXPECT_EQ(numbers(10000, 20000), QList<int>());
    EXPECT_EQ(model.timesAround(4500), std::make_pair(qint64(4000), qint64(5000)));
}

TEST(CueModel, FirstCueFormattedLine)
{
    CueModel model;
    EXPECT_EQ(model.firstCueFormattedLine(), QString());
    const QString text = "\r\n" + CueDocumentText({"plain"});
    model.plain().replaceText(text);
    QString formatted = text;
    model.formatted().replaceText(formatted.replace(QStringLiteral("plain"), QStringLiteral("<b>styled")));
    model.follow();
    EXPECT_EQ(model.firstCueFormattedLine(), QStringLiteral("<b>styled"));
}

// A cue's time line changed through the model: both documents take it on the same line, the formatted
// text keeps its style, and the index knows the new times. The cue is named by a reference into the
// index, as a commit names the cue before it, which the edit itself rereads.
TEST(CueModel, SetTimeLineChangesBothDocumentsAndTheIndex)
{
    CueModel model;
    const QString plain = CueDocumentText({"one", "two", "three"});
    model.plain().replaceText(plain);
    model.formatted().replaceText(QString(plain).replace(QStringLiteral("two"), QStringLiteral("{\\b1}two")));
    model.follow();
    const QStringList plainBefore = model.plain().lines();
    const QStringList formattedBefore = model.formatted().lines();

    model.setTimeLine(model.cues()[1], QStringLiteral("00:00:02,000"), QStringLiteral("00:00:02,917"));

    const QString timeLine = QStringLiteral("00:00:02,000 --> 00:00:02,917");
    QStringList plainAfter = plainBefore, formattedAfter = formattedBefore;
    plainAfter[5] = formattedAfter[5] = timeLine;
    EXPECT_EQ(model.plain().lines(), plainAfter);
    EXPECT_EQ(model.formatted().lines(), formattedAfter);
    ASSERT_EQ(model.cues().size(), 3u);
    EXPECT_EQ(model.cues()[1].start, 2000);
    EXPECT_EQ(model.cues()[1].end, 2917);
    EXPECT_EQ(model.cues(), modelOf(model.plain().text()).cues());
    EXPECT_EQ(model.timesAround(2600), std::make_pair(qint64(2000), qint64(2917)));

    // The last cue, as a commit finds the one it follows.
    model.setTimeLine(*model.lastTimedCue(), QStringLiteral("00:00:03,000"), QStringLiteral("00:00:04,250"));
    EXPECT_EQ(model.plain().lines()[9], QStringLiteral("00:00:03,000 --> 00:00:04,250"));
    EXPECT_EQ(model.formatted().lines()[9], model.plain().lines()[9]);
    EXPECT_EQ(model.lastTimedCue()->end, 4250);
}

}  // namespace
