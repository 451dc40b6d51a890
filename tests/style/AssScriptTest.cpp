#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "style/AssScript.h"
#include "style/StylePrefix.h"
#include "subtitles/SubtitleDocument.h"

namespace {

// The invisible character that keeps a typed backslash from starting a tag.
const QString Guard = QString(QChar(0x2060));
const QString Custom = QStringLiteral("<font color=#FF0000>{\\fnArial\\fs30\\pos(190,270)\\}");

QStringList lines(const char16_t* text)
{
    return SplitDocumentLines(QString::fromUtf16(text));
}

TEST(AssScript, TimesRoundToTheNearestCentisecond)
{
    const struct {
        qint64 milliseconds;
        const char* ass;
    } cases[] = {
        {0, "0:00:00.00"},       {4, "0:00:00.00"},       {5, "0:00:00.01"},
        {1234, "0:00:01.23"},    {1235, "0:00:01.24"},    {59995, "0:01:00.00"},
        {3599994, "0:59:59.99"}, {3599995, "1:00:00.00"}, {36000000 + 61010, "10:01:01.01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssTime(c.milliseconds), QLatin1String(c.ass)) << c.milliseconds;
}

TEST(AssScript, SrtTimeCodesThatReadAndThoseThatDoNot)
{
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
    EXPECT_EQ(AssEventText({QStringLiteral("<font color=#0000FF>one"), QStringLiteral("two</font>")}),
              QStringLiteral("{\\c&HFF0000&}one\\Ntwo{\\c&HFFFFFF&}"));
}

TEST(AssScript, DocumentsBecomeEvents)
{
    const QString d = QStringLiteral("Dialogue: 0,");
    const QString tail = QStringLiteral(",Default,,0,0,0,,");
    const struct {
        const char* name;
        QStringList document;
        QString events;
    } cases[] = {
        {"default style",
         lines(u"1\r\n00:00:01,000 --> "
               u"00:00:02,500\r\n{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>一</b>\r\n\r\n"
               u"2\r\n00:00:02,500 --> "
               u"00:00:04,000\r\n{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>二</b>\r\n\r\n"),
         d + "0:00:01.00,0:00:02.50" + tail +
             QStringLiteral(u"{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}{\\b1}一{\\b0}\n") + d +
             "0:00:02.50,0:00:04.00" + tail +
             QStringLiteral(u"{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}{\\b1}二{\\b0}\n")},
        {"custom style",
         lines(u"1\r\n00:01:00,004 --> 00:01:02,996\r\n<font "
               u"color=#FF0000>{\\fnArial\\fs30\\pos(190,270)\\}TEXT\r\n\r\n"),
         d + "0:01:00.00,0:01:03.00" + tail +
             QStringLiteral("{\\c&H0000FF&}{\\fnArial\\fs30\\pos(190,270)\\}TEXT\n")},
        {"damaged blocks left out",
         lines(u"1\r\nno time line here\r\n\r\n"
               u"2\r\n00:00:0x,000 --> 00:00:02,000\r\nbad start\r\n\r\n"
               u"3\r\n00:00:05,000 --> 00:00:04,000\r\nends before it starts\r\n\r\n"
               u"4\r\n00:00:06,000 -> 00:00:07,000\r\nno arrow\r\n\r\n"
               u"5\r\n00:00:08,000 --> 00:00:09,000\r\nkept\r\n\r\n"
               u"6\r\n\r\n"
               u"00:00:10,000\r\n"),
         d + "0:00:08.00,0:00:09.00" + tail + "kept\n"},
        {"blocks that lost their empty line, a last block without one, several text lines",
         lines(u"1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\n2\r\n00:00:02,000 --> "
               u"00:00:03,000\r\nsecond\r\n"
               u"line two\r\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20\r\nlast"),
         d + "0:00:01.00,0:00:02.00" + tail + "first\n" + d + "0:00:02.00,0:00:03.00" + tail +
             "second\\Nline two\n" + d + "0:00:03.00,0:00:04.00" + tail + "last\n"},
        {"text that looks like an arrow stays text",
         lines(u"1\r\n00:00:01,000 --> 00:00:02,000\r\na --> b\r\n\r\n"),
         d + "0:00:01.00,0:00:02.00" + tail + "a --> b\n"},
        {"empty document", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssEvents(c.document), c.events) << c.name;
}

// Cues that follow each other, some a few milliseconds apart: after rounding, none
// ends before it starts and none starts before the one before it has ended.
TEST(AssScript, RoundedCuesKeepTheirOrder)
{
    const qint64 marks[] = {1, 4, 5, 6, 14, 15, 995, 1004, 1005, 1009, 59994, 59995, 3599995};
    QStringList document;
    for (size_t i = 0; i + 1 < std::size(marks); ++i) {
        const auto code = [](qint64 ms) {
            return QStringLiteral("%1:%2:%3,%4")
                .arg(ms / 3600000, 2, 10, QChar(u'0'))
                .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
                .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
                .arg(ms % 1000, 3, 10, QChar(u'0'));
        };
        document << QString::number(i + 1) << code(marks[i]) + QStringLiteral(" --> ") + code(marks[i + 1])
                 << QStringLiteral("x") << QString();
    }
    const QStringList events = AssEvents(document).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(events.size(), qsizetype(std::size(marks) - 1));
    QString previousEnd = AssTime(0);
    for (const QString& event : events) {
        const QStringList fields = event.split(u',');
        // Same-width "H:MM:SS.cc" below ten hours: text order is time order.
        EXPECT_LE(fields[1], fields[2]) << event.toStdString();
        EXPECT_LE(previousEnd, fields[1]) << event.toStdString();
        previousEnd = fields[2];
    }
}

TEST(AssScript, ExtraEventSitsAboveTheDocument)
{
    const QString line = FormattedCueLine(
        StylePair{
            QStringLiteral("<font color=#00FF00>"), QStringLiteral("{\\fnArial\\fs20\\pos(10,20)\\}"), {}},
        QStringLiteral("typed"), true);
    EXPECT_EQ(
        AssExtraEvent(QStringLiteral("00:00:03,000"), QStringLiteral("00:00:04,250"), line),
        QStringLiteral(
            "Dialogue: "
            "1,0:00:03.00,0:00:04.25,Default,,0,0,0,,{\\c&H00FF00&}{\\fnArial\\fs20\\pos(10,20)\\}typed\n"));
    EXPECT_EQ(AssExtraEvent(QStringLiteral("00:00:03,000"), QStringLiteral("00:00:02,000"), line), QString());
    EXPECT_EQ(AssExtraEvent(QStringLiteral("00:00:00,000"), QStringLiteral(":0"), line), QString());
}

TEST(AssScript, ScriptIsSizedLikeAnSrtAndEndsWithTheEvents)
{
    const QString events = AssEvents(lines(u"1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n"));
    const QString script = AssScript(events);
    const QStringList scriptLines = script.split(u'\n');
    EXPECT_EQ(scriptLines.first(), QStringLiteral("[Script Info]"));
    for (const char* line :
         {"PlayResX: 384", "PlayResY: 288", "ScriptType: v4.00+", "[V4+ Styles]", "[Events]"})
        EXPECT_TRUE(scriptLines.contains(QLatin1String(line))) << line;
    const qsizetype style = scriptLines.indexOf(QStringLiteral("[V4+ Styles]"));
    ASSERT_GE(style, 0);
    // The style's fields line up with its format line.
    EXPECT_EQ(scriptLines[style + 2].count(u','), scriptLines[style + 1].count(u','));
    EXPECT_TRUE(scriptLines[style + 2].startsWith(QStringLiteral("Style: Default,")));
    EXPECT_TRUE(script.endsWith(QStringLiteral("\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, "
                                               "MarginR, MarginV, Effect, Text\n") +
                                events));
}

}  // namespace
