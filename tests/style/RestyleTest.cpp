#include <gtest/gtest.h>

#include "style/Restyle.h"
#include "style/StylePrefix.h"
#include "subtitles/SubtitleDocument.h"
#include "support/CueText.h"
#include "support/QtPrint.h"

namespace {

const QString Custom = QStringLiteral("<font color=#FF0000>{\\fnArial\\fs20\\pos(190,270)\\}");
const QString NewCustom = QStringLiteral(u"<font color=#00FF00>{\\fn黑体\\fs24\\pos(10,20)\\}");

// A document of two cues whose text lines are prefix + text + tail.
QString doc(const QString& prefix, const QString& tail, const QString& second = QStringLiteral("Two"))
{
    return QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\n") + prefix + QStringLiteral("One") + tail +
           QStringLiteral("\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n") + prefix + second + tail +
           QStringLiteral("\r\n\r\n");
}

TEST(RestyleDocument, ResultsByStartingDocument)
{
    struct Case {
        const char* name;
        QString before;
        bool defaultChosen;
        bool customActive;
        bool rewrite;
        QString after;
        bool customAfter;
    };
    const Case cases[] = {
        {"default, ticked", doc(FullDefaultPrefix, BoldClose), true, false, true,
         doc(FullDefaultPrefix, BoldClose), false},
        {"custom, ticked", doc(Custom, {}), true, true, true, doc(FullDefaultPrefix, {}), false},
        {"custom, new custom", doc(Custom, {}), false, true, true, doc(NewCustom, {}), true},
        {"custom, same custom", doc(NewCustom, {}), false, true, false, doc(NewCustom, {}), true},
        {"default, custom", doc(FullDefaultPrefix, BoldClose), false, false, true, doc(NewCustom, {}), true},
        {"empty, custom", {}, false, true, false, {}, true},
        {"empty, default", {}, true, true, false, {}, true},
    };
    for (const Case& c : cases) {
        const RestyleResult r = RestyleDocument(c.before, c.defaultChosen, c.customActive, NewCustom);
        EXPECT_EQ(r.rewrite, c.rewrite) << c.name;
        EXPECT_EQ(r.text, c.after) << c.name;
        EXPECT_EQ(r.customStyleActive, c.customAfter) << c.name;
    }
}

TEST(RestyleDocument, ToCustomRemovesTypedClosingTags)
{
    const RestyleResult r =
        RestyleDocument(doc(FullDefaultPrefix, BoldClose, QStringLiteral("a</b>b")), false, false, NewCustom);
    EXPECT_EQ(r.text, doc(NewCustom, {}, QStringLiteral("ab")));
}

TEST(RestyleDocument, OnlyExactCopiesOfTheFirstPrefixChange)
{
    const QString text = doc(Custom, {}) + QStringLiteral("3\r\n00:00:05,000 --> 00:00:06,000\r\n") +
                         FullDefaultPrefix + QStringLiteral("Three</b>\r\n\r\n");
    const RestyleResult r = RestyleDocument(text, false, true, NewCustom);
    EXPECT_TRUE(r.text.contains(FullDefaultPrefix + QStringLiteral("Three</b>")));
    EXPECT_TRUE(
        r.text.startsWith(QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\n") + NewCustom + "One"));
}

// Choosing a custom style while the document is empty leaves the flag off, so the cues
// committed next carry the custom prefix and "</b>". Restyling them must keep every text.
TEST(RestyleDocument, FlagThatDriftedFromTheDocumentLosesNoText)
{
    const QString drifted = doc(Custom, BoldClose);
    const RestyleResult toCustom = RestyleDocument(drifted, false, false, NewCustom);
    EXPECT_EQ(toCustom.text, doc(NewCustom, {}));
    EXPECT_TRUE(toCustom.customStyleActive);

    const RestyleResult same = RestyleDocument(drifted, false, false, Custom);
    EXPECT_EQ(same.text, doc(Custom, {}));

    const RestyleResult toDefault = RestyleDocument(drifted, true, false, NewCustom);
    EXPECT_EQ(toDefault.text, doc(FullDefaultPrefix, BoldClose));

    // The flag on while the document carries the default style.
    const RestyleResult fromDefault =
        RestyleDocument(doc(FullDefaultPrefix, BoldClose), false, true, NewCustom);
    EXPECT_EQ(fromDefault.text, doc(NewCustom, {}));

    // Lines without any prefix, or with another override block, are left whole.
    for (const QString& prefix : {QString(), QStringLiteral("{\\an8}")}) {
        const QString plain = doc(prefix, {});
        const RestyleResult r = RestyleDocument(plain, false, false, NewCustom);
        EXPECT_TRUE(r.text.contains(QStringLiteral("One")) && r.text.contains(QStringLiteral("Two")))
            << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QStringLiteral("\r\n1\r\n")) ||
                    r.text.startsWith(QStringLiteral("1\r\n")));
    }
}

// Markup and override blocks anywhere, several lines to a cue, a first cue without a prefix
// or with one of another kind: the lines stay as many, and only a line that starts with the
// first cue line's prefix has it replaced (with the closing tags going when the custom style
// replaces the default one).
TEST(RestyleDocument, KeepsEveryLineAndEveryCueText)
{
    struct Case {
        const char* name;
        QStringList before;
        QStringList toDefault;  // default flag ticked
        QStringList toCustom;   // default flag cleared, CustomStyleActive false
    };
    const QString d = FullDefaultPrefix;
    const QString n = NewCustom;
    const Case cases[] = {
        {"markup in cue 1, an override block in cue 2",
         {"<i>Hello</i>", "{\\an8}Top"},
         {"<i>Hello</i>", "{\\an8}Top"},
         {"<i>Hello</i>", "{\\an8}Top"}},
        {"an override block in cue 1 counts as its prefix",
         {"{\\an8}Top", "<i>Hello</i>", "{\\an8}<b>x</b>"},
         {"{\\an8}Top", "<i>Hello</i>", "{\\an8}<b>x</b>"},
         {n + "Top", "<i>Hello</i>", n + "<b>x"}},
        {"a brace in a default cue's text",
         {d + "<i>a}</i></b>", d + "{\\an8}b</b>"},
         {d + "<i>a}</i></b>", d + "{\\an8}b</b>"},
         {n + "<i>a}</i>", n + "{\\an8}b"}},
        {"custom cues of several lines",
         {Custom + "one\r\ntwo {x}", Custom + "three\r\n" + Custom + "four\r\n<i>five</i>"},
         {d + "one\r\ntwo {x}", d + "three\r\n" + d + "four\r\n<i>five</i>"},
         {n + "one\r\ntwo {x}", n + "three\r\n" + n + "four\r\n<i>five</i>"}},
        {"the first cue without a prefix",
         {"plain", d + "x</b>"},
         {"plain", d + "x</b>"},
         {"plain", d + "x</b>"}},
        {"a font tag that is no custom prefix",
         {"<font color=#FF0000>hi</font>{\\an8}", Custom + "x"},
         {"<font color=#FF0000>hi</font>{\\an8}", Custom + "x"},
         {"<font color=#FF0000>hi</font>{\\an8}", Custom + "x"}},
        {"the prefix inside another cue's text stays",
         {Custom + "a", "say " + Custom + "b"},
         {d + "a", "say " + Custom + "b"},
         {n + "a", "say " + Custom + "b"}},
    };
    for (const Case& c : cases) {
        const QString before = CueDocumentText(c.before);
        const qsizetype lineCount = SplitDocumentLines(before).size();
        for (const bool defaultChosen : {true, false}) {
            const RestyleResult r = RestyleDocument(before, defaultChosen, false, NewCustom);
            const QString after = r.rewrite ? r.text : before;
            EXPECT_EQ(SplitDocumentLines(after).size(), lineCount)
                << c.name << (defaultChosen ? " to default" : " to custom");
            EXPECT_EQ(after, CueDocumentText(defaultChosen ? c.toDefault : c.toCustom)) << c.name;
        }
    }
}

}  // namespace
