#include <gtest/gtest.h>

#include "style/Restyle.h"
#include "style/StylePrefix.h"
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
        {"default, ticked", doc(FullDefaultPrefix, BoldClose), true, false, true, doc(FullDefaultPrefix, BoldClose), false},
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
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\n") + NewCustom + "One"));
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
    const RestyleResult fromDefault = RestyleDocument(doc(FullDefaultPrefix, BoldClose), false, true, NewCustom);
    EXPECT_EQ(fromDefault.text, doc(NewCustom, {}));

    // Lines without any prefix, or with another override block, are left whole.
    for (const QString& prefix : {QString(), QStringLiteral("{\\an8}")}) {
        const QString plain = doc(prefix, {});
        const RestyleResult r = RestyleDocument(plain, false, false, NewCustom);
        EXPECT_TRUE(r.text.contains(QStringLiteral("One")) && r.text.contains(QStringLiteral("Two")))
            << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QStringLiteral("\r\n1\r\n")) || r.text.startsWith(QStringLiteral("1\r\n")));
    }
}

}  // namespace
