/*
 * Fills the style fields from one of two sources, the stored settings or the prefix of a formatted
 * cue line. ReadDocumentStyle chooses between them: it can switch the custom style off but not on,
 * and it reads the store only for the default style. Both sources pass their colour text through
 * colorOf, whose exception goes on to the caller.
 */
#include "style/StyleFromDocument.h"

#include "common/Text.h"
#include "style/StyleStore.h"

namespace {

// Skips the first character and takes the next six: "#FF8000" gives "FF8000" and the value
// 0x0080FF. An empty text leaves no digits and throws.
quint32 colorOf(const QString& colorText)
{
    return HexTextToColor(colorText.mid(1, 6));
}

// The text between the first `open` and the first `close` after it; empty where either is missing.
QString between(const QString& line, qsizetype& at, QStringView open, QStringView close)
{
    const qsizetype from = line.indexOf(open, at);
    if (from < 0)
        return {};
    const qsizetype to = line.indexOf(close, from + open.size());
    if (to < 0)
        return {};
    // Stops on the closing delimiter, not after it, because the next field can open with the same
    // text: "\fs" ends the font name and starts the size.
    at = to;
    return line.mid(from + open.size(), to - from - open.size());
}

// Read by its delimiters, in the order the custom prefix writes them, so a size or a place of any
// width reads back as it was written.
void readCustomLine(const QString& line, StyleFields& fields)
{
    qsizetype at = 0;
    fields.colorText = between(line, at, u"<font color=", u">");
    fields.colorValue = colorOf(TrimBlanks(fields.colorText));
    fields.fontName = between(line, at, u"{\\fn", u"\\fs");
    fields.sizeText = between(line, at, u"\\fs", u"\\pos(");
    fields.leftText = between(line, at, u"\\pos(", u",");
    fields.topText = between(line, at, u",", u")\\}");
}

}  // namespace

void LoadDefaultStyleFields(StyleFields& fields, const StyleStore& store)
{
    fields.colorText = store.ReadStyleValue(QStringLiteral("srtFontColorD"));
    fields.colorValue = colorOf(fields.colorText);
    fields.fontName = store.ReadStyleValue(QStringLiteral("srtFontNameD"));
    fields.sizeText = store.ReadStyleValue(QStringLiteral("srtFontSizeD"));
    fields.leftText = store.ReadStyleValue(QStringLiteral("srtFontPosLD"));
    fields.topText = store.ReadStyleValue(QStringLiteral("srtFontPosUD"));
}

void LoadCustomStyleFields(StyleFields& fields, const StyleStore& store)
{
    // The saved colour decides for all three values: without it, a saved name or size is passed
    // over for the default one.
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

void ReadDocumentStyle(const QString& line, bool& customStyleActive, StyleFields& fields,
                       const StyleStore& store)
{
    // The default prefix starts with "{", while a custom line has its colour tag ahead of the
    // braces. An empty line has no brace and counts as default.
    if (!line.contains(u'}') || TrimBlanks(line).startsWith(u'{'))
        customStyleActive = false;
    fields.isDefault = !customStyleActive;
    if (fields.isDefault)
        LoadDefaultStyleFields(fields, store);
    else
        readCustomLine(line, fields);
}
