/*
 * Checks how WithoutStyleMarkup takes style markup out of subtitle text. Its first argument is
 * searched for the pieces to remove, and its second is the text they are removed from; the table
 * of cases passes one text as both. A piece that was found goes wherever it recurs, while
 * differing markup stays.
 */
#include <gtest/gtest.h>

#include "support/CueText.h"
#include "support/QtPrint.h"

#include "capture/TimeCode.h"
#include "style/StylePrefix.h"
#include "subtitles/ReopenText.h"
#include "subtitles/SubtitleDocument.h"

namespace {

const QString Custom = QStringLiteral(u"<font color=#FF0000>{\\fn楷体\\fs20\\pos(190,270)\\}");
// Differs from Custom in the colour alone, so after a first cue in Custom its brace block goes as
// a repeat, but its font tag stays.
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

TEST(WithoutStyleMarkup, SearchesTheFormattedTextAndRemovesFromThePlainText)
{
    const QString formatted = CueDocumentText({FullDefaultPrefix + "a</b>"});
    EXPECT_EQ(
        WithoutStyleMarkup(formatted, QStringLiteral("x{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}y<b>")),
        "xy");
    // With nothing to search, no brace block is known and {a} stays, yet the bold tag still goes.
    EXPECT_EQ(WithoutStyleMarkup(QString(), QStringLiteral("{a}<b>")), "{a}");
}

// A piece from a "<" in one cue to a "}" in a later one would take whole cues with it.
TEST(WithoutStyleMarkup, APieceAcrossLinesIsLeftAlone)
{
    // The first "<" is in cue one and the first "}" in cue two, so that piece is skipped; the
    // brace block within one line still goes.
    const QString text = CueDocumentText({"<i>first</i>", "{\\an8}second", "third}"});
    const QString stripped = WithoutStyleMarkup(text, text);
    EXPECT_EQ(stripped, CueDocumentText({"<i>first</i>", "second", "third}"}));
    EXPECT_EQ(SplitDocumentLines(stripped).size(), SplitDocumentLines(text).size());
}

}  // namespace
