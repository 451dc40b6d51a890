/*
 * Builds the prefix text that carries a style in a cue line, and converts colours between their
 * RRGGBB text and a number with red in the lowest byte. The custom prefix has a fixed layout
 * because the style is later read back from the document by character position, so a change to its
 * literals must be matched in that reader.
 */
#include "style/StylePrefix.h"

#include <QStringBuilder>

#include "common/Errors.h"
#include "common/Text.h"

void StylePair::setDefault()
{
    StylePrefix1 = DefaultPrefix1;
    StylePrefix2 = DefaultPrefix2;
}

void BuildCustomPrefixPair(StylePair& pair, const StyleFields& fields)
{
    pair.StylePrefix1 = QStringLiteral("<font color=") + TrimBlanks(fields.colorText) + u'>';
    // Red Arial of size 20 at 190,270 gives the halves "<font color=#FF0000>" and
    // "{\fnArial\fs20\pos(190,270)\}".
    pair.StylePrefix2 = QStringLiteral("{\\fn") + TrimBlanks(fields.fontName) + QStringLiteral("\\fs") +
                        fields.sizeText + QStringLiteral("\\pos(") + TrimBlanks(fields.leftText) + u',' +
                        TrimBlanks(fields.topText) + QStringLiteral(")\\}");
}

QString FormattedCueLine(const StylePair& pair, const QString& cueText, bool customStyleActive)
{
    // One allocation of the exact size (%): the document keeps this line for the whole session.
    return pair.StylePrefix1 % pair.StylePrefix2 % cueText % (customStyleActive ? QString() : BoldClose);
}

QString ColorToHexText(quint32 color)
{
    const auto byteText = [](quint32 byte) {
        return QStringLiteral("%1").arg(uint(byte & 0xFF), 2, 16, QChar(u'0')).toUpper();
    };
    return byteText(color) + byteText(color >> 8) + byteText(color >> 16);
}

quint32 HexTextToColor(const QString& text)
{
    const auto component = [&text](qsizetype from) -> quint32 {
        const QString digits = text.mid(from, 2);
        bool ok = false;
        const quint32 value = digits.toUInt(&ok, 16);
        // toUInt would also take a sign or blanks; only two hexadecimal digits are a component.
        for (QChar c : digits)
            ok = ok && QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!ok)
            throw ConversionError(QStringLiteral("'$%1' is not a valid integer value").arg(digits));
        return value;
    };
    // Checked before any component is read, so each one gets exactly two characters.
    if (text.size() != 6)
        throw ConversionError(
            QStringLiteral("'%1' is not a valid colour: six hexadecimal digits are needed").arg(text));
    // "FF8000" gives 255 + 128 * 256 + 0 * 65536 = 33023.
    return component(0) + component(2) * 256 + component(4) * 65536;
}
