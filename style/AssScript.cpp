#include "style/AssScript.h"

#include "style/AssBounds.h"

#include <algorithm>

namespace {

// The colour the default style draws text in, and what </font> returns to at the outermost level.
constexpr QLatin1StringView StylePrimaryColour{"&HFFFFFF&"};

// Word joiner: invisible, and it stands between a typed backslash and the next character,
// so "\N", "\h", "\{" and the like stay text and a following override block stays a block.
constexpr char16_t BackslashGuard = u'\u2060';

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

qsizetype skipBlanks(QStringView s, qsizetype i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return i;
}

// Reads minDigits to maxDigits decimal digits at i, moving i past them.
std::optional<qint64> readDigits(QStringView s, qsizetype& i, int minDigits, int maxDigits,
                                 int* count = nullptr)
{
    qint64 value = 0;
    int digits = 0;
    while (i < s.size() && isDigit(s[i]) && digits < maxDigits) {
        value = value * 10 + (s[i].unicode() - u'0');
        ++i;
        ++digits;
    }
    if (digits < minDigits || (i < s.size() && isDigit(s[i])))
        return {};
    if (count)
        *count = digits;
    return value;
}

std::optional<qint64> readTime(QStringView s, qsizetype& i)
{
    const auto hours = readDigits(s, i, 1, 9);
    if (!hours || i >= s.size() || s[i] != u':')
        return {};
    const auto minutes = readDigits(s, ++i, 1, 2);
    if (!minutes || *minutes >= 60 || i >= s.size() || s[i] != u':')
        return {};
    const auto seconds = readDigits(s, ++i, 1, 2);
    if (!seconds || *seconds >= 60 || i >= s.size() || (s[i] != u',' && s[i] != u'.'))
        return {};
    int digits = 0;
    auto fraction = readDigits(s, ++i, 1, 3, &digits);
    if (!fraction)
        return {};
    for (; digits < 3; ++digits)
        *fraction *= 10;
    return ((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + *fraction;
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "&HBBGGRR&" from the color attribute of a <font ...> tag's inside, if it has a readable one.
std::optional<QString> fontColour(QStringView attributes)
{
    qsizetype at = -1;
    do
        at = attributes.indexOf(u"color", at + 1, Qt::CaseInsensitive);
    while (at > 0 && !isBlank(attributes[at - 1]));  // not the end of another attribute's name
    if (at < 0)
        return {};
    qsizetype i = skipBlanks(attributes, at + 5);
    if (i >= attributes.size() || attributes[i] != u'=')
        return {};
    i = skipBlanks(attributes, i + 1);
    if (i < attributes.size() && (attributes[i] == u'"' || attributes[i] == u'\''))
        ++i;
    if (i < attributes.size() && attributes[i] == u'#')
        ++i;
    if (attributes.size() - i < 6)
        return {};
    const QStringView hex = attributes.sliced(i, 6);
    if (!std::all_of(hex.begin(), hex.end(), isHexDigit))
        return {};
    const qsizetype after = i + 6;
    if (after < attributes.size() && !isBlank(attributes[after]) && attributes[after] != u'"' &&
        attributes[after] != u'\'')
        return {};
    const QString rgb = hex.toString().toUpper();
    return QStringLiteral("&H") + rgb.mid(4, 2) + rgb.mid(2, 2) + rgb.mid(0, 2) + u'&';
}

// The SRT tags that are simple switches, and their override tags.
struct SwitchTag {
    QStringView srt;
    QStringView ass;
};
constexpr SwitchTag SwitchTags[] = {
    {u"<b>", u"{\\b1}"}, {u"</b>", u"{\\b0}"}, {u"<i>", u"{\\i1}"}, {u"</i>", u"{\\i0}"},
    {u"<u>", u"{\\u1}"}, {u"</u>", u"{\\u0}"}, {u"<s>", u"{\\s1}"}, {u"</s>", u"{\\s0}"},
};

// Converts one text line; the colour stack carries open <font> tags to the cue's next line.
class LineConverter {
public:
    explicit LineConverter(QString& out) : m_out(out) {}

    void convert(QStringView line)
    {
        qsizetype i = 0;
        while (i < line.size()) {
            const qsizetype special = nextSpecial(line, i);
            m_out += line.sliced(i, special - i);
            i = special;
            if (i >= line.size())
                break;
            const QChar c = line[i];
            if (c == u'\\') {
                m_out += u'\\';
                m_out += QChar(BackslashGuard);
                ++i;
            } else if (c == u'{') {
                i = block(line, i);
            } else {
                i = tag(line, i);
            }
        }
    }

private:
    static qsizetype nextSpecial(QStringView line, qsizetype from)
    {
        for (qsizetype i = from; i < line.size(); ++i) {
            const char16_t c = line[i].unicode();
            if (c == u'\\' || c == u'{' || c == u'<')
                return i;
        }
        return line.size();
    }

    // A whole {...} block goes through as it stands; a "{" that no "}" closes is text.
    qsizetype block(QStringView line, qsizetype at)
    {
        const qsizetype close = line.indexOf(u'}', at + 1);
        if (close < 0) {
            m_out += QStringLiteral("\\{");
            return at + 1;
        }
        m_out += line.sliced(at, close + 1 - at);
        return close + 1;
    }

    qsizetype tag(QStringView line, qsizetype at)
    {
        const QStringView rest = line.sliced(at);
        for (const SwitchTag& t : SwitchTags) {
            if (rest.startsWith(t.srt, Qt::CaseInsensitive)) {
                m_out += t.ass;
                return at + t.srt.size();
            }
        }
        if (rest.startsWith(u"</font>", Qt::CaseInsensitive)) {
            if (!m_colours.isEmpty())
                m_colours.removeLast();
            m_out += QStringLiteral("{\\c") +
                     (m_colours.isEmpty() ? QString(StylePrimaryColour) : m_colours.last()) + u'}';
            return at + 7;
        }
        if (rest.startsWith(u"<font", Qt::CaseInsensitive) && rest.size() > 5 &&
            (rest[5] == u'>' || isBlank(rest[5]))) {
            const qsizetype close = rest.indexOf(u'>');
            if (close >= 0) {
                // A font tag without a readable colour still pairs with its </font>.
                const std::optional<QString> colour = fontColour(rest.sliced(5, close - 5));
                m_colours.append(
                    colour ? *colour
                           : (m_colours.isEmpty() ? QString(StylePrimaryColour) : m_colours.last()));
                if (colour)
                    m_out += QStringLiteral("{\\c") + *colour + u'}';
                return at + close + 1;
            }
        }
        m_out += u'<';
        return at + 1;
    }

    QString& m_out;
    QStringList m_colours;
};

}  // namespace

std::optional<qint64> SrtTimeMilliseconds(QStringView code)
{
    const QStringView trimmed = code.trimmed();
    qsizetype i = 0;
    const auto time = readTime(trimmed, i);
    if (!time || i != trimmed.size())
        return {};
    return time;
}

QString AssEventText(const QStringList& cueLines)
{
    QString out;
    LineConverter converter(out);
    for (qsizetype i = 0; i < cueLines.size(); ++i) {
        if (i > 0)
            out += QStringLiteral("\\N");
        converter.convert(cueLines[i]);
    }
    return BoundedEventText(out);
}
