/*
 * Fills StyleFields either from the settings store or from the text of the formatted document's
 * first cue. ReadDocumentStyle chooses between the cue and the stored defaults, while
 * LoadCustomStyleFields serves a switch to the custom style. Each colour passes through colorOf,
 * whose ConversionError ends the fill on the spot, so the order of the assignments decides what
 * the fields hold after a failure.
 */
#include "style/StyleFromDocument.h"

#include "common/Text.h"
#include "style/StyleStore.h"

namespace {

// The n characters after the first occurrence of a marker (from the line's start when absent).
QString after(const QString& line, const QString& marker, qsizetype n)
{
    return line.mid(line.indexOf(marker) + marker.size(), n);
}

quint32 colorOf(const QString& colorText)
{
    return HexTextToColor(colorText.mid(1, 6));
}

void readCustomLine(const QString& line, StyleFields& fields)
{
    fields.colorText = line.mid(12, 7);  // just after "<font color="
    fields.colorValue = colorOf(TrimBlanks(fields.colorText));
    // With "<font color=#FF0000>{\fnArial\fs20" the "\fn" stands at 21 and the "\fs" at 29, so the
    // length is 29 - 21 - 3 = 5, and the name starts at 24.
    const qsizetype nameLength =
        line.indexOf(QStringLiteral("\\fs")) - line.indexOf(QStringLiteral("\\fn")) - 3;
    fields.fontName = nameLength > 0 ? line.mid(24, nameLength) : QString();
    // Fixed widths, as the prefix is normally written: a size of 8 reads back as "8\".
    fields.sizeText = after(line, QStringLiteral("fs"), 2);
    fields.leftText = after(line, QStringLiteral("("), 3);
    fields.topText = after(line, QStringLiteral(","), 3);
}

}  // namespace

void LoadDefaultStyleFields(StyleFields& fields, const StyleStore& store)
{
    // The text is set before it is converted: an empty or damaged stored colour throws with
    // colorText already replaced and the later fields untouched.
    fields.colorText = store.ReadStyleValue(QStringLiteral("srtFontColorD"));
    fields.colorValue = colorOf(fields.colorText);
    fields.fontName = store.ReadStyleValue(QStringLiteral("srtFontNameD"));
    fields.sizeText = store.ReadStyleValue(QStringLiteral("srtFontSizeD"));
    fields.leftText = store.ReadStyleValue(QStringLiteral("srtFontPosLD"));
    fields.topText = store.ReadStyleValue(QStringLiteral("srtFontPosUD"));
}

void LoadCustomStyleFields(StyleFields& fields, const StyleStore& store)
{
    // The saved colour alone decides where name and size come from, so saved and default values
    // never mix.
    const QString saved = store.ReadStyleValue(QStringLiteral("srtFontColor"));
    const QString colorText = saved.isEmpty() ? store.ReadStyleValue(QStringLiteral("srtFontColorD")) : saved;
    const quint32 colorValue = colorOf(colorText);
    fields.colorText = colorText;
    fields.colorValue = colorValue;
    fields.fontName = store.ReadStyleValue(saved.isEmpty() ? QStringLiteral("srtFontNameD")
                                                           : QStringLiteral("srtFontName"));
    fields.sizeText = store.ReadStyleValue(saved.isEmpty() ? QStringLiteral("srtFontSizeD")
                                                           : QStringLiteral("srtFontSize"));
    fields.leftText = CustomLeftText;
    fields.topText = CustomTopText;
}

void ReadDocumentStyle(const QStringList& formattedLines, bool& customStyleActive, StyleFields& fields,
                       const StyleStore& store)
{
    const QString line = formattedLines.size() > 2 ? formattedLines[2] : QString();
    // Fewer than three lines give an empty line, which has no brace and so counts as default. The
    // flag is only ever cleared here, never set.
    if (!line.contains(u'}') || TrimBlanks(line).startsWith(u'{'))
        customStyleActive = false;
    fields.isDefault = !customStyleActive;
    if (fields.isDefault)
        LoadDefaultStyleFields(fields, store);
    else
        readCustomLine(line, fields);
}
