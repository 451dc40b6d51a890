#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "style/AssScript.h"
#include "style/StylePrefix.h"

namespace {

// The invisible character that keeps a typed backslash from starting a tag.
const QString Guard = QString(QChar(0x2060));
const QString Custom = QStringLiteral("<font color=#FF0000>{\\fnArial\\fs30\\pos(190,270)\\}");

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

}  // namespace
