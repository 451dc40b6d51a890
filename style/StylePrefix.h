#pragma once

#include <QString>
#include <QtGlobal>

// The default style: font 黑体, size 18, no outline, shadow 3, white outline colour, bold.
inline const QString DefaultPrefix1 = QStringLiteral(u"{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}");
inline const QString DefaultPrefix2 = QStringLiteral("<b>");
inline const QString FullDefaultPrefix = DefaultPrefix1 + DefaultPrefix2;
// Closes a cue line of the default style.
inline const QString BoldClose = QStringLiteral("</b>");
// Where a custom style puts its cues when it is chosen: the left and top of its position tag.
inline const QString CustomLeftText = QStringLiteral("190");
inline const QString CustomTopText = QStringLiteral("270");

// The two halves put before each new cue text in the formatted document.
struct StylePair {
    QString StylePrefix1;
    QString StylePrefix2;
    // "1" after the settings dialog closed on the default style, "0" on the custom one.
    QString StyleIsDefault;

    void setDefault();
    bool operator==(const StylePair&) const = default;
};

// The values that describe a custom style, as the settings dialog holds them.
struct StyleFields {
    QString colorText;       // "#RRGGBB"
    quint32 colorValue = 0;  // red in the lowest byte
    QString fontName;
    QString sizeText;
    QString leftText;
    QString topText;
    bool isDefault = true;
};

// Sets the pair to the custom form of the fields. The size text goes in as it stands;
// the other fields lose leading and trailing blanks and control characters.
void BuildCustomPrefixPair(StylePair& pair, const StyleFields& fields);

// A cue line of the formatted document: the pair, the text, and "</b>" unless the
// document carries the custom style. The flag decides, not the kind of pair.
QString FormattedCueLine(const StylePair& pair, const QString& cueText, bool customStyleActive);

// "RRGGBB" in uppercase from a colour value with red in the lowest byte; the highest byte is ignored.
QString ColorToHexText(quint32 color);
// The colour value of six hexadecimal digits RRGGBB (either case); anything else throws ConversionError.
quint32 HexTextToColor(const QString& text);
