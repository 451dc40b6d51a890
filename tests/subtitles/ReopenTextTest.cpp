#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "capture/TimeCode.h"
#include "style/StylePrefix.h"
#include "subtitles/ReopenText.h"
#include "subtitles/SubtitleDocument.h"

namespace {

const QString Custom = QStringLiteral(u"<font color=#FF0000>{\\fn楷体\\fs20\\pos(190,270)\\}");
const QString OtherCustom = QStringLiteral(u"<font color=#00FF00>{\\fn楷体\\fs20\\pos(190,270)\\}");

QString cues(const QStringList& texts)
{
    QString text;
    for (int i = 0; i < texts.size(); ++i)
        text +=
            QStringLiteral("%1\r\n00:00:0%1,000 --> 00:00:0%1,500\r\n%2\r\n\r\n").arg(i + 1).arg(texts[i]);
    return text;
}

TEST(StripStyleMarkup, RemovesTheFirstCuesMarkupEverywhere)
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
        const QString text = cues(c.formatted);
        EXPECT_EQ(StripStyleMarkup(text, text), cues(c.stripped)) << c.what;
    }
}

TEST(StripStyleMarkup, SearchesTheFormattedTextAndRemovesFromThePlainText)
{
    const QString formatted = cues({FullDefaultPrefix + "a</b>"});
    EXPECT_EQ(StripStyleMarkup(formatted, QStringLiteral("x{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}y<b>")),
              "xy");
    EXPECT_EQ(StripStyleMarkup(QString(), QStringLiteral("{a}<b>")), "{a}");
}

// A piece from a "<" in one cue to a "}" in a later one would take whole cues with it.
TEST(StripStyleMarkup, APieceAcrossLinesIsLeftAlone)
{
    const QString text = cues({"<i>first</i>", "{\\an8}second", "third}"});
    const QString stripped = StripStyleMarkup(text, text);
    EXPECT_EQ(stripped, cues({"<i>first</i>", "second", "third}"}));
    EXPECT_EQ(SplitDocumentLines(stripped).size(), SplitDocumentLines(text).size());
}

TEST(LastCueTimes, TheTimeCodesAroundTheLastArrow)
{
    struct Case {
        const char* what;
        QString text;
        QString start;
        QString end;
    };
    const Case cases[] = {
        {"three cues", cues({"a", "b", "c"}), "00:00:03,000", "00:00:03,500"},
        {"leading empty lines", "\r\n\r\n" + cues({"a"}), "00:00:01,000", "00:00:01,500"},
        {"line feeds only", "1\n00:01:00,000 --> 00:01:02,345\nx\n\n", "00:01:00,000", "00:01:02,345"},
        {"no final line break", "00:01:00,000 --> 00:01:02,345", "00:01:00,000", "00:01:02,345"},
        {"an arrow in a cue text comes last", cues({"a --> b"}), "a", "b"},
        {"short codes stop at the line's ends", "9\r\n1,000 --> 00:02\r\nnext\r\n", "1,000", "00:02"},
        {"arrow first", "--> 00:00:01,000", "", "00:00:01,000"},
        {"no time line", "just some text\r\n", ZeroTimeCode, ZeroTimeCode},
        {"empty", "", ZeroTimeCode, ZeroTimeCode},
    };
    for (const Case& c : cases) {
        const CueTimes times = LastCueTimes(c.text);
        EXPECT_EQ(times.start, c.start) << c.what;
        EXPECT_EQ(times.end, c.end) << c.what;
    }
}

TEST(CountTimeLines, LinesHoldingTheArrow)
{
    EXPECT_EQ(CountTimeLines(SplitDocumentLines(cues({"a", "b", "c"}))), 3);
    EXPECT_EQ(CountTimeLines({"1", "no arrow ->", "x-->y", ""}), 1);
    EXPECT_EQ(CountTimeLines({}), 0);
}

}  // namespace
