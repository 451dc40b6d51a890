#include "style/Restyle.h"

#include <QRegularExpression>

#include "common/Text.h"
#include "style/StylePrefix.h"

namespace {

// The first cue's text line, whose prefix the other cue lines are compared with.
constexpr qsizetype FirstCueTextLine = 2;

// A custom prefix as it is built: the font tag directly followed by one override block.
// A font tag with text after it is cue text, and no prefix.
QString customPrefix(const QString& line)
{
    static const QRegularExpression form(QStringLiteral("^<font color=[^>]*>\\{[^}]*\\}"));
    return form.match(line).captured();
}

// An override block at the line's start, with the "<b>" that follows it in the default prefix.
QString overridePrefix(const QString& line)
{
    const qsizetype close = line.indexOf(u'}');
    if (!line.startsWith(u'{') || close < 0)
        return {};
    const bool bold = QStringView(line).mid(close + 1).startsWith(DefaultPrefix2);
    return line.left(close + 1 + (bold ? DefaultPrefix2.size() : 0));
}

}  // namespace

RestyleResult RestyleDocument(const QString& text, bool defaultChosen, bool customStyleActive,
                              const QString& newPrefix)
{
    RestyleResult result{false, text, customStyleActive};
    if (text.isEmpty())
        return result;

    QStringList lines = SplitDocumentLines(text);
    const QString first = lines.value(FirstCueTextLine);
    const QString custom = customPrefix(first);
    QString segment = custom;
    bool closingTags = false;
    if (!defaultChosen) {
        // To a custom style. Lines written while the flag was off end with "</b>", which has
        // no place after a custom prefix.
        if (custom.isEmpty())
            segment = overridePrefix(first);
        closingTags = custom.isEmpty() || !customStyleActive;
        if (segment.isEmpty() || (segment == newPrefix && !closingTags))
            return result;
    }
    // Only the prefix at a line's start is the style: the same characters inside a cue text
    // are text, and a line never gains or loses a line break.
    const QString& target = defaultChosen ? FullDefaultPrefix : newPrefix;
    for (QString& line : lines) {
        const bool restyled = !segment.isEmpty() && line.startsWith(segment);
        QString rest = restyled ? line.mid(segment.size()) : line;
        if (closingTags)
            rest.remove(BoldClose);
        line = restyled ? target + rest : rest;
    }
    // To the default style the document is rewritten even where no line changed.
    result.text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    result.rewrite = true;
    result.customStyleActive = !defaultChosen;
    return result;
}
