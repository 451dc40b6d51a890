/*
 * Checks how SRT text turns into ASS, from the smallest piece to the largest: time codes to
 * milliseconds, the lines of one cue to event text, and whole documents to a list of timed cues.
 * The cases sit in tables, and a failing row prints its code or name. The document test walks each
 * document by handing the line where one read stopped to the next read, so it covers the stepping
 * between blocks as well as the text of the cues.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "style/AssScript.h"
#include "style/StylePrefix.h"
#include "subtitles/SubtitleDocument.h"

namespace {

// The invisible character that keeps a typed backslash from starting a tag.
const QString Guard = QString(QChar(0x2060));
// The font tag has red first and ASS has blue first, so this #FF0000 is expected as &H0000FF& in
// the tests below. The backslash before the closing brace belongs to the prefix and must come
// through unchanged.
const QString Custom = QStringLiteral("<font color=#FF0000>{\\fnArial\\fs30\\pos(190,270)\\}");

QStringList lines(const char16_t* text)
{
    return SplitDocumentLines(QString::fromUtf16(text));
}

TEST(AssScript, SrtTimeCodesThatReadAndThoseThatDoNot)
{
    // Example: 01:02:03,456 is 3600000 + 120000 + 3000 + 456 = 3723456. The fraction counts as a
    // decimal, so .5 is 500 ms and not 5, and a point serves as well as a comma. Hours have no
    // upper bound at 24 or 99, while 60 minutes or 60 seconds is refused, as are a missing
    // fraction, a fourth fraction digit and trailing text.
    const struct {
        const char* code;
        std::optional<qint64> milliseconds;
    } cases[] = {
        {"00:00:01,000", 1000},          {"01:02:03,456", 3723456},          {"00:00:00,001", 1},
        {" 0:00:01.5 ", 1500},           {"123:00:00,000", 123 * 3600000LL}, {"00:60:00,000", std::nullopt},
        {"00:00:60,000", std::nullopt},  {"00:00:0x,000", std::nullopt},     {"00:00:01", std::nullopt},
        {"00:00:01,0000", std::nullopt}, {"00:00:01,000 x", std::nullopt},   {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SrtTimeMilliseconds(QString::fromLatin1(c.code)), c.milliseconds) << c.code;
}

TEST(AssScript, CueTextBecomesEventText)
{
    // Closing font tags behave like a stack: in the nested case the inner one returns to the outer
    // red, and the outer one to white, the style's colour. A font tag without a colour writes
    // nothing but still takes its place on that stack, so its closing tag writes a colour. Guard
    // stands after a typed backslash wherever the next character could turn the pair into an ASS
    // escape.
    const struct {
        const char* name;
        QString line;
        QString ass;
    } cases[] = {
        {"default style", FullDefaultPrefix + QStringLiteral(u"你好") + BoldClose,
         QStringLiteral(u"{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}{\\b1}你好{\\b0}")},
        {"custom style with position, tail kept", Custom + QStringLiteral("TEXT"),
         QStringLiteral("{\\c&H0000FF&}{\\fnArial\\fs30\\pos(190,270)\\}TEXT")},
        {"colour bytes swapped, closing tag back to the style's colour",
         QStringLiteral("<font color=#12aB34>x</font>y"), QStringLiteral("{\\c&H34AB12&}x{\\c&HFFFFFF&}y")},
        {"nested colours", QStringLiteral("<font color=#FF0000>a<font color=\"#00FF00\">b</font>c</font>d"),
         QStringLiteral("{\\c&H0000FF&}a{\\c&H00FF00&}b{\\c&H0000FF&}c{\\c&HFFFFFF&}d")},
        {"colour among other attributes",
         QStringLiteral("<font face=Arial bgcolor=#00FF00 color='#FF0000'>a"),
         QStringLiteral("{\\c&H0000FF&}a")},
        {"font tag without a colour still pairs", QStringLiteral("<font face=Arial>a</font>"),
         QStringLiteral("a{\\c&HFFFFFF&}")},
        {"switch tags in either case", QStringLiteral("<B>b</B><i>i</i><u>u</u><S>s</S>"),
         QStringLiteral("{\\b1}b{\\b0}{\\i1}i{\\i0}{\\u1}u{\\u0}{\\s1}s{\\s0}")},
        {"typed line breaks and hard space stay text", QStringLiteral("a\\Nb\\nc\\hd"),
         QStringLiteral("a\\") + Guard + QStringLiteral("Nb\\") + Guard + QStringLiteral("nc\\") + Guard +
             QStringLiteral("hd")},
        {"lone opening brace", QStringLiteral("x { y"), QStringLiteral("x \\{ y")},
        {"closing brace alone is text", QStringLiteral("x } y"), QStringLiteral("x } y")},
        {"typed braces that close pass as a block", QStringLiteral("a {note} b"),
         QStringLiteral("a {note} b")},
        {"typed escaped brace", QStringLiteral("\\{"), QStringLiteral("\\") + Guard + QStringLiteral("\\{")},
        {"backslash before the closing tag", QStringLiteral("end\\</b>"),
         QStringLiteral("end\\") + Guard + QStringLiteral("{\\b0}")},
        {"other angle brackets are text", QStringLiteral("1 < 2 <br> <fontx>"),
         QStringLiteral("1 < 2 <br> <fontx>")},
        {"unclosed font tag is text", QStringLiteral("<font color=#FF0000"),
         QStringLiteral("<font color=#FF0000")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssEventText({c.line}), c.ass) << c.name;
}

TEST(AssScript, CueLinesJoinWithBreaksAndKeepTheColourOpen)
{
    // One colour tag serves both lines: the break becomes \N and nothing is closed or reopened
    // around it. Blue #0000FF turns into &HFF0000&.
    EXPECT_EQ(AssEventText({QStringLiteral("<font color=#0000FF>one"), QStringLiteral("two</font>")}),
              QStringLiteral("{\\c&HFF0000&}one\\Ntwo{\\c&HFFFFFF&}"));
}

// Every cue of the document as "start-end text", read one after another as the preview does.
QStringList cues(const QStringList& document)
{
    QStringList read;
    // AssCueAt sets `next` to the line where reading goes on. It must lie beyond `line` even when
    // the block gives no cue, since the loop has no other way forward.
    for (qsizetype line = 0, next = 0; line < document.size(); line = next) {
        if (const std::optional<AssCue> cue = AssCueAt(document, line, next))
            read << QStringLiteral("%1-%2 %3").arg(cue->start).arg(cue->end).arg(cue->text);
        EXPECT_GT(next, line);
    }
    return read;
}

TEST(AssScript, DocumentsBecomeCues)
{
    // Times are in milliseconds, so 00:01:02,996 is 62000 + 996 = 62996. Where the empty line is
    // lost, the next time line ends the cue, and the number above it must not end up in the text:
    // the first cue there reads "first", not "first\N2". Coordinates after the end time are
    // ignored. An arrow starts a cue only with time codes around it, and a damaged block costs
    // only itself, as block 5 is still read.
    const struct {
        const char* name;
        QStringList document;
        QStringList cues;
    } cases[] = {
        {"default style",
         lines(u"1\r\n00:00:01,000 --> "
               u"00:00:02,500\r\n{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>一</b>\r\n\r\n"
               u"2\r\n00:00:02,500 --> "
               u"00:00:04,000\r\n{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>二</b>\r\n\r\n"),
         {QStringLiteral(u"1000-2500 {\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}{\\b1}一{\\b0}"),
          QStringLiteral(u"2500-4000 {\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}{\\b1}二{\\b0}")}},
        {"custom style",
         lines(u"1\r\n00:01:00,004 --> 00:01:02,996\r\n<font "
               u"color=#FF0000>{\\fnArial\\fs30\\pos(190,270)\\}TEXT\r\n\r\n"),
         {QStringLiteral("60004-62996 {\\c&H0000FF&}{\\fnArial\\fs30\\pos(190,270)\\}TEXT")}},
        {"damaged blocks left out",
         lines(u"1\r\nno time line here\r\n\r\n"
               u"2\r\n00:00:0x,000 --> 00:00:02,000\r\nbad start\r\n\r\n"
               u"3\r\n00:00:05,000 --> 00:00:04,000\r\nends before it starts\r\n\r\n"
               u"4\r\n00:00:06,000 -> 00:00:07,000\r\nno arrow\r\n\r\n"
               u"5\r\n00:00:08,000 --> 00:00:09,000\r\nkept\r\n\r\n"
               u"6\r\n\r\n"
               u"00:00:10,000\r\n"),
         {QStringLiteral("8000-9000 kept")}},
        {"blocks that lost their empty line, a last block without one, several text lines",
         lines(u"1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\n2\r\n00:00:02,000 --> "
               u"00:00:03,000\r\nsecond\r\n"
               u"line two\r\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20\r\nlast"),
         {QStringLiteral("1000-2000 first"), QStringLiteral("2000-3000 second\\Nline two"),
          QStringLiteral("3000-4000 last")}},
        {"text that looks like an arrow stays text",
         lines(u"1\r\n00:00:01,000 --> 00:00:02,000\r\na --> b\r\n\r\n"),
         {QStringLiteral("1000-2000 a --> b")}},
        {"empty document", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cues(c.document), c.cues) << c.name;
}

}  // namespace
