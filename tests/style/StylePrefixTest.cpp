/*
 * Checks the text rules by which a style becomes part of a subtitle line. A StylePair holds the
 * two halves of a prefix, either the fixed default or one built from the dialog's fields, and
 * FormattedCueLine puts them before the cue text and decides on the closing tag. The colour tests
 * cover the conversion between a colour number and its six hex digits. The tests share no state.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "common/Errors.h"
#include "style/StylePrefix.h"

namespace {

TEST(StylePrefix, DefaultPairAndFullPrefix)
{
    StylePair pair;
    pair.setDefault();
    EXPECT_EQ(pair.StylePrefix1, QStringLiteral(u"{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}"));
    EXPECT_EQ(pair.StylePrefix2, QStringLiteral("<b>"));
    EXPECT_EQ(FullDefaultPrefix, QStringLiteral(u"{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>"));
    // 38 and 41 bytes in the legacy code page, where 黑体 counts four.
    EXPECT_EQ(DefaultPrefix1.size() + 2, 38);
    // The full prefix adds the three characters of "<b>", so 38 becomes 41.
    EXPECT_EQ(FullDefaultPrefix.size() + 2, 41);
}

// Spaces, tabs and control characters around the colour, name and positions are removed, while the
// size goes in as it stands: " 18" gives "\fs 18".
TEST(StylePrefix, CustomPairTrimsEveryFieldButTheSize)
{
    StyleFields fields;
    fields.colorText = QStringLiteral(" #FFFFFF\t");
    fields.fontName = QStringLiteral(u"黑体 ");
    fields.sizeText = QStringLiteral(" 18");
    // Two literals are needed, because the digits would otherwise be read as part of the hex
    // escape.
    fields.leftText = QStringLiteral(
        "\x01"
        "190");
    fields.topText = QStringLiteral("270 ");
    StylePair pair;
    pair.StyleIsDefault = QStringLiteral("1");
    BuildCustomPrefixPair(pair, fields);
    EXPECT_EQ(pair.StylePrefix1, QStringLiteral("<font color=#FFFFFF>"));
    EXPECT_EQ(pair.StylePrefix2, QStringLiteral(u"{\\fn黑体\\fs 18\\pos(190,270)\\}"));
    // Building the prefixes leaves StyleIsDefault alone, so the caller has to set it to match.
    EXPECT_EQ(pair.StyleIsDefault, QStringLiteral("1"));

    fields.sizeText = QStringLiteral("18");
    BuildCustomPrefixPair(pair, fields);
    EXPECT_EQ(pair.StylePrefix1 + pair.StylePrefix2,
              QStringLiteral(u"<font color=#FFFFFF>{\\fn黑体\\fs18\\pos(190,270)\\}"));
}

// The last argument alone decides on "</b>": false adds it even after a custom prefix, and true
// leaves it out even after the default one. Spaces around the cue text are kept.
TEST(StylePrefix, ClosingRuleFollowsTheFlagNotThePair)
{
    StylePair defaultPair;
    defaultPair.setDefault();
    StylePair customPair;
    StyleFields fields{
        QStringLiteral("#FF0000"), 255,  QStringLiteral("Arial"), QStringLiteral("20"), QStringLiteral("10"),
        QStringLiteral("20"),      false};
    BuildCustomPrefixPair(customPair, fields);

    EXPECT_EQ(FormattedCueLine(defaultPair, QStringLiteral("Hi"), false),
              FullDefaultPrefix + QStringLiteral("Hi</b>"));
    EXPECT_EQ(FormattedCueLine(customPair, QStringLiteral("Hi"), false),
              QStringLiteral("<font color=#FF0000>{\\fnArial\\fs20\\pos(10,20)\\}Hi</b>"));
    EXPECT_EQ(FormattedCueLine(defaultPair, QStringLiteral("Hi"), true),
              FullDefaultPrefix + QStringLiteral("Hi"));
    EXPECT_EQ(FormattedCueLine(customPair, QStringLiteral(" Hi "), true),
              QStringLiteral("<font color=#FF0000>{\\fnArial\\fs20\\pos(10,20)\\} Hi "));
}

TEST(StyleColor, HexTextRoundTrip)
{
    struct Case {
        quint32 color;
        const char* text;
    };
    // Red is in the lowest byte and comes first in the text: 0x0080FF has red FF, green 80 and
    // blue 00, which gives "FF8000". Lower-case digits are read as well.
    for (const Case& c : {Case{255, "FF0000"}, Case{0x0080FF, "FF8000"}, Case{0, "000000"},
                          Case{0xFFFFFF, "FFFFFF"}, Case{0x0A0B0C, "0C0B0A"}}) {
        EXPECT_EQ(ColorToHexText(c.color), QString::fromLatin1(c.text));
        EXPECT_EQ(HexTextToColor(QString::fromLatin1(c.text)), c.color);
        EXPECT_EQ(HexTextToColor(QString::fromLatin1(c.text).toLower()), c.color);
    }
    EXPECT_EQ(ColorToHexText(0xAB0080FF), QStringLiteral("FF8000"));  // the highest byte is ignored
}

TEST(StyleColor, TextThatIsNotSixHexDigitsFails)
{
    // Signs and spaces are listed because common number parsers let them through. "#FF000" has six
    // characters but only five digits, so the "#" must be taken off before converting.
    for (const char* text : {"", "FF00", "FF00001", "GG0000", "+F0000", " F0000", "FF 000", "#FF000"})
        EXPECT_THROW(HexTextToColor(QString::fromLatin1(text)), ConversionError) << text;
    // The first letter is a full-width F, which looks like a hex digit but is not an ASCII one.
    EXPECT_THROW(HexTextToColor(QStringLiteral(u"ＦF0000")), ConversionError);
}

}  // namespace
