#include "style/AssBounds.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using namespace AssLimits;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A decimal number as libass reads one (sign, digits, fraction, exponent) at i; its end in `end`.
std::optional<double> readNumber(QStringView s, qsizetype i, qsizetype& end)
{
    const qsizetype from = i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == u'.')
        for (++i; i < s.size() && isDigit(s[i]); ++i)
            ++digits;
    if (digits == 0)
        return {};
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < s.size() && (s[e] == u'+' || s[e] == u'-'))
            ++e;
        if (e < s.size() && isDigit(s[e])) {
            while (e < s.size() && isDigit(s[e]))
                ++e;
            i = e;
        }
    }
    end = i;
    return s.sliced(from, i - from).toString().toDouble();
}

// Read back, it is the same value: never a rounding past the bound.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// The argument of a tag without parentheses: up to the next tag, parenthesis or comma.
qsizetype argumentEnd(QStringView s, qsizetype i)
{
    while (i < s.size() && s[i] != u'\\' && s[i] != u'(' && s[i] != u')' && s[i] != u',')
        ++i;
    return i;
}

struct Bound {
    QStringView name;
    double low;
    double high;
};

// In the order libass tries them, so that a longer name is taken before a shorter one it starts with.
constexpr Bound Bounds[] = {
    {u"xbord", 0, Border},
    {u"ybord", 0, Border},
    {u"xshad", -Shadow, Shadow},
    {u"yshad", -Shadow, Shadow},
    {u"bord", 0, Border},
    {u"shad", -Shadow, Shadow},
    {u"blur", 0, Blur},
    {u"be", 0, Blur},
    {u"fscx", 0, Scale},
    {u"fscy", 0, Scale},
    {u"fsp", -Spacing, Spacing},
    {u"fax", -Shear, Shear},
    {u"fay", -Shear, Shear},
    {u"fs", 0, FontSize},
    {u"pbo", -DrawingExtent, DrawingExtent},
    {u"p", 0, DrawingLevel},
};

class Bounder {
public:
    explicit Bounder(double fontSize) : m_fontSize(fontSize) {}

    // The characters of the text drawn as glyphs (not drawings, not blocks), up to the length kept.
    qsizetype glyphs() const { return m_glyphs; }

    QString take(QStringView event)
    {
        qsizetype i = 0;
        qsizetype lastBlock = -1;  // where the last block begins in the text made
        while (i < event.size() && m_out.size() < MaxEventLength) {
            const qsizetype open = event.indexOf(u'{', i);
            const qsizetype close = open < 0 ? -1 : event.indexOf(u'}', open + 1);
            const qsizetype textEnd = close < 0 ? event.size() : open;
            text(event.sliced(i, textEnd - i));
            if (close < 0)
                break;
            lastBlock = m_out.size();
            m_out += u'{';
            block(event.sliced(open + 1, close - open - 1));
            m_out += u'}';
            i = close + 1;
        }
        if (m_out.size() > MaxEventLength) {
            // Cut where no block or pair of characters is split: only the last block can stand across.
            qsizetype cut = MaxEventLength;
            if (lastBlock >= 0 && lastBlock < cut && m_out.size() > cut &&
                m_out.indexOf(u'}', lastBlock) >= cut)
                cut = lastBlock;
            if (cut > 0 && m_out[cut - 1].isHighSurrogate())
                --cut;
            m_out.truncate(cut);
        }
        return m_out;
    }

private:
    // Text, or the commands of a drawing once a drawing level has been set: every number in it is
    // kept within the drawing's extent.
    void text(QStringView s)
    {
        if (m_drawingScale == 0) {
            m_glyphs += std::min(s.size(), std::max<qsizetype>(0, MaxEventLength - m_out.size()));
            m_out += s;
            return;
        }
        drawing(s, m_drawingScale);
    }

    void drawing(QStringView s, double scale)
    {
        const double limit = DrawingExtent * scale;
        qsizetype i = 0;
        while (i < s.size()) {
            qsizetype end = i;
            const std::optional<double> value = isDigit(s[i]) || s[i] == u'.' || s[i] == u'+' || s[i] == u'-'
                                                    ? readNumber(s, i, end)
                                                    : std::nullopt;
            if (!value) {
                m_out += s[i++];
                continue;
            }
            if (std::abs(*value) <= limit) {
                m_out += s.sliced(i, end - i);
            } else {
                // Apart from its neighbours, so that no digit or exponent joins the clamped number, nor
                // does it become the exponent of a number before it ("2e+" and a clamped 768).
                const auto exponentMark = [](QChar c) { return c == u'e' || c == u'E'; };
                const qsizetype n = m_out.size();
                const QChar last = n > 0 ? m_out.back() : QChar();
                const bool exponentSign =
                    n > 1 && (last == u'+' || last == u'-') && exponentMark(m_out[n - 2]);
                if (isDigit(last) || last == u'.' || exponentMark(last) || exponentSign)
                    m_out += u' ';
                m_out += number(std::clamp(*value, -limit, limit));
                if (end < s.size() && (s[end] == u'.' || exponentMark(s[end])))
                    m_out += u' ';
            }
            i = end;
        }
    }

    // Every tag of the block, wherever it stands (inside \t too), with its value bounded.
    void block(QStringView s)
    {
        qsizetype i = 0;
        while (i < s.size()) {
            if (s[i] != u'\\') {
                m_out += s[i++];
                continue;
            }
            i = tag(s, i);
        }
    }

    qsizetype tag(QStringView s, qsizetype at)
    {
        const QStringView rest = s.sliced(at + 1);
        if (rest.startsWith(u"t(")) {
            m_out += QStringLiteral("\\t(");
            return transform(s, at + 3);
        }
        if (rest.startsWith(u"clip(") || rest.startsWith(u"iclip(")) {
            const qsizetype open = s.indexOf(u'(', at);
            m_out += s.sliced(at, open + 1 - at);
            return clip(s, open + 1);
        }
        for (const Bound& b : Bounds) {
            if (!rest.startsWith(b.name) || rest.startsWith(u"pos"))
                continue;
            qsizetype from = at + 1 + b.name.size();
            qsizetype end = argumentEnd(s, from);
            QStringView argument = s.sliced(from, end - from);
            QStringView name = s.sliced(at, from - at);
            QString parenthesised;
            if (end < s.size() && s[end] == u'(' && argument.trimmed().isEmpty()) {
                // "\fs(100" reads as "\fs100": the value may stand after a parenthesis. What follows
                // it is scanned as the block goes on.
                parenthesised = name.toString() + u'(';
                name = parenthesised;
                from = end + 1;
                end = argumentEnd(s, from);
                argument = s.sliced(from, end - from);
            }
            // Relative to the size before it, repeated, the size would grow without end: 0 is the style's.
            const QStringView trimmed = argument.trimmed();
            if (b.name == u"fs" && (trimmed.startsWith(u'+') || trimmed.startsWith(u'-')))
                argument = u"0";
            bounded(name, argument, b.low, b.name == u"fs" ? m_fontSize : b.high, b.name == u"p");
            return end;
        }
        m_out += u'\\';
        return at + 1;
    }

    // The tag with its argument as it stands when that is a number within the bounds; else with the
    // number clamped.
    void bounded(QStringView name, QStringView argument, double low, double high, bool drawingLevel)
    {
        const QStringView trimmed = argument.trimmed();
        qsizetype end = 0;
        const std::optional<double> value = readNumber(trimmed, 0, end);
        const bool clean = value && end == trimmed.size() && *value >= low && *value <= high;
        m_out += name;
        if (clean || !value)  // without a number the renderer takes the style's value
            m_out += argument;
        else
            m_out += number(std::clamp(*value, low, high));
        if (drawingLevel) {
            // The renderer draws at the last level set, its number rounded half away from zero; none, or
            // one below 1, ends the drawing.
            const double level = value ? std::round(std::clamp(*value, low, high)) : 0;
            m_drawingScale = level >= 1 ? std::exp2(level - 1) : 0;
        }
    }

    // \t([t1, t2,] [accel,] tags): the acceleration is kept from 0 to its bound, so the change never
    // runs past the values it goes to; the tags are bounded as any others.
    qsizetype transform(QStringView s, qsizetype i)
    {
        QList<QStringView> fields;
        while (i < s.size()) {
            const qsizetype start = i;
            while (i < s.size() && s[i] != u',' && s[i] != u'\\' && s[i] != u')')
                ++i;
            if (i >= s.size() || s[i] != u',') {
                i = start;
                break;
            }
            fields.append(s.sliced(start, i - start));
            ++i;
        }
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const bool acceleration = (fields.size() == 1 && f == 0) || (fields.size() == 3 && f == 2);
            if (acceleration)
                bounded({}, fields[f], 0, Acceleration, false);
            else
                m_out += fields[f];
            m_out += u',';
        }
        return i;  // the tags and the closing parenthesis follow as the block goes on
    }

    // \clip(x1, y1, x2, y2) passes; \clip([scale,] drawing) has its level and points bounded.
    qsizetype clip(QStringView s, qsizetype i)
    {
        qsizetype close = s.indexOf(u')', i);
        if (close < 0)
            close = s.size();
        const QStringView inside = s.sliced(i, close - i);
        // The renderer would read a tag inside as points of a drawing: such a clip is left out.
        if (inside.contains(u'\\'))
            return close;
        const QList<QStringView> fields = inside.split(u',');
        if (fields.size() == 2) {
            qsizetype end = 0;
            const std::optional<double> level = readNumber(fields[0].trimmed(), 0, end);
            const double bounded = std::floor(std::clamp(level.value_or(1), 1.0, DrawingLevel));
            m_out += level && *level == bounded ? fields[0].toString() : number(bounded);
            m_out += u',';
            drawing(fields[1], std::exp2(bounded - 1));
        } else if (fields.size() == 1) {
            drawing(inside, 1);
        } else {
            m_out += inside;
        }
        return close;
    }

    const double m_fontSize;
    QString m_out;
    qsizetype m_glyphs = 0;
    double m_drawingScale = 0;  // of the drawing level in force; 0 while glyphs are drawn
};

}  // namespace

QString BoundedEventText(QStringView event)
{
    // What the renderer holds grows with the glyphs' count times their area: the more text, the smaller
    // the largest size, so that the text at its largest scale covers at most GlyphArea.
    Bounder count(FontSize);
    count.take(event);
    const double extent = std::sqrt(GlyphArea / double(std::max<qsizetype>(count.glyphs(), 1)));
    const double fontSize = std::floor(std::min(FontSize, extent * 100 / Scale));
    return Bounder(std::max(fontSize, 1.0)).take(event);
}
