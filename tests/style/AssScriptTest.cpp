/*
 * Checks by table how SRT time codes become milliseconds and how cue text becomes ASS event text,
 * including the limits put on tags and drawings before a renderer gets them. Each row pairs an
 * input with the exact output expected, and a failure prints the row's name or code. Tag
 * translation and limits both run through the one AssEventText call, which takes a cue as a list
 * of lines, so a change made for one of them can break rows written for the other.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "style/AssBounds.h"
#include "style/AssScript.h"
#include "style/StylePrefix.h"

namespace {

// The invisible character that keeps a typed backslash from starting a tag.
const QString Guard = QString(QChar(0x2060));
// The backslash before the closing brace is part of the custom prefix. The expected event text
// carries it through unchanged, since only the font tag in front is turned into an ASS tag.
const QString Custom = QStringLiteral("<font color=#FF0000>{\\fnArial\\fs30\\pos(190,270)\\}");

TEST(AssScript, SrtTimeCodesThatReadAndThoseThatDoNot)
{
    // The first five rows are read, the rest refused. 01:02:03,456 gives 3600000 + 120000 + 3000 +
    // 456 = 3723456. Blanks around the code, a single hour digit, a dot and a short fraction are
    // accepted, with .5 meaning 500 ms, and hours may pass 99. Minutes or seconds of 60, a missing
    // or four-digit fraction and anything after the code are not.
    const struct {
        const char* code;
        // An empty optional stands for a refused code, which keeps it apart from a valid time of
        // zero.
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
    // Colour bytes are reversed, so 12aB34 becomes 34AB12. Font tags nest: a closing tag brings
    // back the colour outside it, red again after green in the nested row, and the style's white
    // when none is left. A font tag without a colour still counts, or its closing tag would end an
    // outer one. The guard keeps a typed backslash from forming an escape with the next character
    // or with the brace of a generated block.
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
    // Both entries belong to one cue. The colour opened on the first line runs across the break
    // and is closed on the second, so open tags have to be tracked per cue and not per line.
    EXPECT_EQ(AssEventText({QStringLiteral("<font color=#0000FF>one"), QStringLiteral("two</font>")}),
              QStringLiteral("{\\c&HFF0000&}one\\Ntwo{\\c&HFFFFFF&}"));
}

// What the renderer is handed stays within the picture's means; a value within them, and all else, passes
// as it stands.
TEST(AssScript, EventTextIsBoundedForTheRenderer)
{
    // A number outside its range moves to the nearer end, and a relative size turns into 0. The
    // limit for drawing points doubles with each level: 768 at level 1, 768 x 4 = 3072 at level 3
    // and 768 x 32 = 24576 at level 6. Levels are rounded first, so 0.6 draws at level 1 and 2.5
    // at level 3.
    const struct {
        const char* name;
        const char16_t* line;
        // A clamped point is set off by blanks. In 1+1e9.5 the numbers are 1, +1e9 and .5; written
        // without blanks, the result would read as the single number 1768.5.
        const char16_t* event;
    } cases[] = {
        {"ordinary tags pass", u"{\\fn黑体\\fs18\\bord0\\shad3\\fscx150\\blur1.5\\be1\\fsp2\\fax0.2}x",
         u"{\\fn黑体\\fs18\\bord0\\shad3\\fscx150\\blur1.5\\be1\\fsp2\\fax0.2}x"},
        {"position, colours and rectangle clips pass",
         u"{\\pos(100000,5)\\1c&HFF&\\clip(0,0,100000,100000)}x",
         u"{\\pos(100000,5)\\1c&HFF&\\clip(0,0,100000,100000)}x"},
        {"huge size", u"{\\fs100000}x", u"{\\fs144}x"},
        {"exponent and garbage after the number", u"{\\fs1e6\\fscy3e4x}x", u"{\\fs144\\fscy200}x"},
        {"size in parentheses", u"{\\fs(100000)}x", u"{\\fs(144)}x"},
        {"relative size becomes the style's", u"{\\fs+9\\fs+9\\fs-1}x", u"{\\fs0\\fs0\\fs0}x"},
        {"scales, border, shadow, blur, shear",
         u"{\\fscx100000\\fscy-5\\xbord99\\bord99\\shad-1000\\blur500\\be100\\fay-9\\fsp-9999}x",
         u"{\\fscx200\\fscy0\\xbord8\\bord8\\shad-288\\blur8\\be8\\fay-2\\fsp-384}x"},
        {"inside a transform, whose acceleration stays between its ends",
         u"{\\t(0,1000,-5,\\fs100000\\bord50)}x", u"{\\t(0,1000,0,\\fs144\\bord8)}x"},
        {"drawing points within twice the frame at the drawing's scale",
         u"{\\p1}m 0 0 l 1000000 0 -1000000 100{\\p0}", u"{\\p1}m 0 0 l 768 0 -768 100{\\p0}"},
        {"a finer drawing level allows larger points", u"{\\p3}m 0 0 l 4000 0{\\p0}",
         u"{\\p3}m 0 0 l 3072 0{\\p0}"},
        {"drawing level", u"{\\p100}m 0 0", u"{\\p16}m 0 0"},
        // The renderer takes the last level set, rounded to the nearest whole number.
        {"the last level set is the one drawn at", u"{\\p6\\p1}m 0 0 l 4000 0", u"{\\p6\\p1}m 0 0 l 768 0"},
        {"a later block's level too", u"{\\p6}m 0 0{\\p1}l 4000 0", u"{\\p6}m 0 0{\\p1}l 768 0"},
        {"a level rounded up to a drawing", u"{\\p0.6}m 0 0 l 1e9 0", u"{\\p0.6}m 0 0 l 768 0"},
        {"a level that rounds up draws at the finer scale", u"{\\p2.5}m 0 0 l 4000 0",
         u"{\\p2.5}m 0 0 l 3072 0"},
        {"a level after a vertical tab", u"{\\p\v6}m 0 0 l 1e6 0", u"{\\p\v6}m 0 0 l 24576 0"},
        {"clamped points stay apart from their neighbours", u"{\\p1}m 1+1e9.5", u"{\\p1}m 1 768 .5"},
        {"a clamped point never becomes an exponent", u"{\\p1}m +2e++1e9 l 2E-+1e9",
         u"{\\p1}m +2e+ 768 l 2E- 768"},
        {"drawn clip", u"{\\clip(2,m 0 0 l 1e9 0)}x", u"{\\clip(2,m 0 0 l 1536 0)}x"},
        {"a clip holding a tag is left out", u"{\\clip(m 0 0 l 1e9 0\\fs5)}x", u"{\\clip()}x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssEventText({QString::fromUtf16(c.line)}), QString::fromUtf16(c.event)) << c.name;

    // The more text, the smaller its largest size: a thousand glyphs at twice their scale cover at most the
    // glyph area.
    EXPECT_EQ(AssEventText({QStringLiteral("{\\fs100}") + QString(1000, u'x')}),
              QStringLiteral("{\\fs31}") + QString(1000, u'x'));
    // The limit for this much text is 31, as the case above shows, so 30 passes as it stands: the
    // limit lowers sizes and does not set them.
    EXPECT_EQ(AssEventText({QStringLiteral("{\\fs30}") + QString(1000, u'x')}),
              QStringLiteral("{\\fs30}") + QString(1000, u'x'));

    // A long cue is cut, never inside a block.
    const QString block = QStringLiteral("{\\b1}");
    // The text is four characters too long: MaxEventLength - 2 letters, five for the block and one
    // more letter. A plain cut at the limit would keep the first two characters of the block.
    const QString event = AssEventText({QString(AssLimits::MaxEventLength - 2, u'x') + block + u'y'});
    // The cut moves back to the start of the block, and the letter after the block goes with it.
    EXPECT_EQ(event, QString(AssLimits::MaxEventLength - 2, u'x'));
}

}  // namespace
