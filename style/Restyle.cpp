#include "style/Restyle.h"

#include "style/StylePrefix.h"

namespace {

// The custom prefix of the first cue line: its first "<" through the first "}" after it,
// when that "<" comes before any "{" (a default prefix starts with "{").
QString customSegment(const QString& text)
{
    const qsizetype open = text.indexOf(u'<');
    const qsizetype brace = text.indexOf(u'{');
    const qsizetype close = text.indexOf(u'}');
    if (open < 0 || close < open || (brace >= 0 && brace < open))
        return {};
    return text.mid(open, close - open + 1);
}

// The default prefix of the first cue line: its first "{" through the first "}", with the
// "<b>" that follows it.
QString defaultSegment(const QString& text)
{
    const qsizetype brace = text.indexOf(u'{');
    const qsizetype close = text.indexOf(u'}');
    if (brace < 0 || close < brace)
        return {};
    const qsizetype end = text.mid(close + 1, DefaultPrefix2.size()) == DefaultPrefix2 ? close + DefaultPrefix2.size()
                                                                                         : close;
    return text.mid(brace, end - brace + 1);
}

}  // namespace

RestyleResult RestyleDocument(const QString& text, bool defaultChosen, bool customStyleActive,
                              const QString& newPrefix)
{
    RestyleResult result{false, text, customStyleActive};
    if (text.isEmpty())
        return result;

    const QString custom = customSegment(text);
    if (defaultChosen) {
        // To the default style. On a default document there is nothing to replace, but the
        // document is still rewritten and saved.
        if (!custom.isEmpty())
            result.text.replace(custom, FullDefaultPrefix);
        result.rewrite = true;
        result.customStyleActive = false;
        return result;
    }

    // To a custom style. Lines written while the flag was off end with "</b>", which has no
    // place after a custom prefix.
    const QString segment = custom.isEmpty() ? defaultSegment(text) : custom;
    const bool closingTags = custom.isEmpty() || !customStyleActive;
    if (segment.isEmpty() || (segment == newPrefix && !closingTags))
        return result;
    result.text.replace(segment, newPrefix);
    if (closingTags)
        result.text.remove(BoldClose);
    result.rewrite = true;
    result.customStyleActive = true;
    return result;
}
