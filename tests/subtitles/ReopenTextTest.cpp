/*
 * Checks how style markup is stripped from subtitle text and how the last cue is read back from a
 * document's lines. WithoutStyleMarkup takes two texts: the markup is looked for in the first and
 * removed from the second, and many cases pass the same text twice. LastCueTimes and LastCueNumber
 * both work on the list SplitDocumentLines gives, and must settle on the same time line. Expected
 * results are whole documents built with CueDocumentText, so number lines, time lines and empty
 * lines are compared too.
 */
#include <gtest/gtest.h>

#include "support/CueText.h"
#include "support/QtPrint.h"

#include "capture/TimeCode.h"
#include "style/StylePrefix.h"
#include "subtitles/ReopenText.h"
#include "subtitles/SubtitleDocument.h"

namespace {

// The two prefixes differ in their colour tag alone. With Custom in the first cue, the shared
// brace block goes from both cues, while the second cue's own colour tag stays because it is not
// the first cue's.
const QString Custom = QStringLiteral(u"<font color=#FF0000>{\\fn楷体\\fs20\\pos(190,270)\\}");
const QString OtherCustom = QStringLiteral(u"<font color=#00FF00>{\\fn楷体\\fs20\\pos(190,270)\\}");

TEST(WithoutStyleMarkup, RemovesTheFirstCuesMarkupEverywhere)
{
    struct Case {
        const char* what;
        QStringList formatted;
        QStringList stripped;
    };
    const QString d = FullDefaultPrefix;
    const Case cases[] = {
        {"default style",
         {d + QStringLiteral(u"你好</b>"), d + "  blanks  </b>"},
         {QStringLiteral(u"你好"), "  blanks  "}},
        {"custom style", {Custom + "Hello", Custom + "Bye"}, {"Hello", "Bye"}},
        {"a typed bold tag goes too", {d + "a<b>c</b>d</b>"}, {"acd"}},
        {"another colour keeps its colour",
         {Custom + "Hello", OtherCustom + "Bye"},
         {"Hello", "<font color=#00FF00>Bye"}},
        {"another default-looking block stays", {d + "x</b>", "{\\an8}<b>y</b>"}, {"x", "{\\an8}y"}},
        {"no markup", {"plain", "<i>x</i>"}, {"plain", "<i>x</i>"}},
        {"a brace closing before any opening", {"}<b>a</b>"}, {"}a"}},
    };
    for (const Case& c : cases) {
        const QString text = CueDocumentText(c.formatted);
        EXPECT_EQ(WithoutStyleMarkup(text, text), CueDocumentText(c.stripped)) << c.what;
    }
}

// The second text holds a block equal to the one in the first, and loses it. With an empty first
// text there is no block to look for, so "{a}" stays, yet the bold tag is still removed.
TEST(WithoutStyleMarkup, SearchesTheFormattedTextAndRemovesFromThePlainText)
{
    const QString formatted = CueDocumentText({FullDefaultPrefix + "a</b>"});
    EXPECT_EQ(
        WithoutStyleMarkup(formatted, QStringLiteral("x{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}y<b>")),
        "xy");
    EXPECT_EQ(WithoutStyleMarkup(QString(), QStringLiteral("{a}<b>")), "{a}");
}

// A piece from a "<" in one cue to a "}" in a later one would take whole cues with it.
TEST(WithoutStyleMarkup, APieceAcrossLinesIsLeftAlone)
{
    // The first "}" after "<i>" closes the block in cue 2. Removing everything between them would
    // swallow the end of cue 1 and the number and time line of cue 2.
    const QString text = CueDocumentText({"<i>first</i>", "{\\an8}second", "third}"});
    const QString stripped = WithoutStyleMarkup(text, text);
    EXPECT_EQ(stripped, CueDocumentText({"<i>first</i>", "second", "third}"}));
    EXPECT_EQ(SplitDocumentLines(stripped).size(), SplitDocumentLines(text).size());
}

// The last cue is the one of the last well-formed time line; an arrow elsewhere is cue text.
TEST(LastCue, TimesAndNumberOfTheLastWellFormedTimeLine)
{
    struct Case {
        const char* what;
        QString text;
        QString start;
        QString end;
        int number;
    };
    // Cue n made by CueDocumentText starts at n seconds and lasts half a second, so three texts
    // end with 00:00:03,000 to 00:00:03,500. Where the line above the last time line is no number
    // ("x" or "see"), the expected number is the count of well-formed time lines, 2 in both cases.
    // Without such a line the result is ZeroTimeCode twice and number 0.
    const Case cases[] = {
        {"three cues", CueDocumentText({"a", "b", "c"}), "00:00:03,000", "00:00:03,500", 3},
        {"leading empty lines", "\r\n\r\n" + CueDocumentText({"a"}), "00:00:01,000", "00:00:01,500", 1},
        {"line feeds only", "7\n00:01:00,000 --> 00:01:02,345\nx\n\n", "00:01:00,000", "00:01:02,345", 7},
        {"no final line break", "1\r\n00:01:00,000 --> 00:01:02,345", "00:01:00,000", "00:01:02,345", 1},
        {"blanks after the end code", "2\r\n00:01:00,000 --> 00:01:02,345 \t\r\n", "00:01:00,000",
         "00:01:02,345", 2},
        {"an arrow in the last cue's text", CueDocumentText({"a", FullDefaultPrefix + "go --> there</b>"}),
         "00:00:02,000", "00:00:02,500", 2},
        {"a time line as the last cue's text", CueDocumentText({"a", "00:00:09,000 --> 00:00:09,500 x"}),
         "00:00:02,000", "00:00:02,500", 2},
        {"a cue text of exactly a time line's form is taken for one",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\nsee\r\n00:00:08,000 --> 00:00:09,000\r\n\r\n", "00:00:08,000",
         "00:00:09,000", 2},
        {"a damaged last time line",
         CueDocumentText({"a"}) + "2\r\n00:0x:05,000 --> 00:00:06,000\r\nb\r\n\r\n", "00:00:01,000",
         "00:00:01,500", 1},
        {"no number above the time line",
         "00:00:01,000 --> 00:00:02,000\r\na\r\n\r\nx\r\n00:00:03,000 --> 00:00:04,000\r\n", "00:00:03,000",
         "00:00:04,000", 2},
        {"short codes", "9\r\n1,000 --> 00:02\r\nnext\r\n", ZeroTimeCode, ZeroTimeCode, 0},
        {"no time line", "just some text --> here\r\n", ZeroTimeCode, ZeroTimeCode, 0},
        {"empty", "", ZeroTimeCode, ZeroTimeCode, 0},
    };
    for (const Case& c : cases) {
        const QStringList lines = SplitDocumentLines(c.text);
        const CueTimes times = LastCueTimes(lines);
        EXPECT_EQ(times.start, c.start) << c.what;
        EXPECT_EQ(times.end, c.end) << c.what;
        EXPECT_EQ(LastCueNumber(lines), c.number) << c.what;
    }
}

}  // namespace
