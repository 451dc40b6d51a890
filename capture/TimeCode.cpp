#include "capture/TimeCode.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "common/Errors.h"

namespace {
constexpr qsizetype MillisecondsLength = 3;

// MillisecondsText's three characters, written to `out`: the timer makes them several times a
// millisecond, so they go straight into the string that holds them.
void WriteMilliseconds(double seconds, QChar* out)
{
    std::fill_n(out, MillisecondsLength, u'0');
    if (!std::isfinite(seconds))
        return;
    // Scientific form with 14 decimals is the value rounded to 15 significant digits
    // ("d.dddddddddddddde+XX"); the exponent says where the decimal point falls among them.
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, std::fabs(seconds), std::chars_format::scientific, 14).ptr;
    char digits[15];
    digits[0] = text[0];
    std::copy(text + 2, text + 16, digits + 1);
    // to_chars writes no terminator: the exponent is read from the written characters only.
    const char* e = std::find(text, end, 'e') + 1;
    int exponent = 0;
    std::from_chars(e + (*e == '+'), end, exponent);
    for (int i = 0; i < MillisecondsLength; ++i) {
        const int at = exponent + 1 + i;  // the digit's place in `digits`
        if (at >= 0 && at < 15)
            out[i] = QLatin1Char(digits[at]);
    }
}

constexpr std::u16string_view MissingHours = u"00:";

bool LacksHours(const QString& positionString)
{
    return positionString.size() == 5;  // mm:ss
}
}  // namespace

QString MillisecondsText(double seconds)
{
    QString millis(MillisecondsLength, Qt::Uninitialized);
    WriteMilliseconds(seconds, millis.data());
    return millis;
}

qsizetype TimeCodeLength(const QString& positionString)
{
    return (LacksHours(positionString) ? MissingHours.size() : 0) + positionString.size() + 1 +
           MillisecondsLength;
}

QString TimeCodeFromPosition(const QString& positionString, double seconds)
{
    QString code(TimeCodeLength(positionString), Qt::Uninitialized);
    QChar* out = code.data();
    if (LacksHours(positionString))
        out = std::copy(MissingHours.begin(), MissingHours.end(), out);
    out = std::copy(positionString.begin(), positionString.end(), out);
    *out++ = u',';
    WriteMilliseconds(seconds, out);
    return code;
}

QString TimeCodeFromSeconds(double seconds)
{
    // Rounded to 15 significant digits first, as the milliseconds are, so 2.9999999999999996
    // reads 00:00:03,000 and not 00:00:02,000.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, seconds, std::chars_format::scientific, 14).ptr;
    double rounded = 0;
    std::from_chars(text, end, rounded);
    const auto whole = static_cast<long long>(std::floor(rounded));
    const QChar zero(u'0');
    return QStringLiteral("%1:%2:%3,%4")
        .arg(whole / 3600, 2, 10, zero)
        .arg(whole / 60 % 60, 2, 10, zero)
        .arg(whole % 60, 2, 10, zero)
        .arg(MillisecondsText(rounded));
}

namespace {
int timeField(const QString& timeCode, qsizetype from, qsizetype length)
{
    bool ok = false;
    const QString field = timeCode.mid(from, length);
    const int value = field.toInt(&ok, 10);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(field));
    return value;
}
}  // namespace

long double TimeCodeToSeconds(const QString& timeCode)
{
    const int hours = timeField(timeCode, 0, 2);
    const int minutes = timeField(timeCode, 3, 2);
    const int secs = timeField(timeCode, 6, 2);
    const int millis = timeField(timeCode, 9, 3);
    return static_cast<long double>(hours * 3600 + minutes * 60 + secs) + millis / 1000.0L;
}

bool IsTimeCode(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3}$"));
    return form.match(text).hasMatch();
}

QString MissingMarks(const QString& start, const QString& end)
{
    if (!IsTimeCode(start))
        return QStringLiteral(u"本句未保存：起始时间无效，请按 F9 重新标记");
    if (!IsTimeCode(end))
        return QStringLiteral(u"本句未保存：终止时间无效，请按 F10 重新标记");
    if (TimeCodeToSeconds(end) <= TimeCodeToSeconds(start))
        return QStringLiteral(u"本句未保存：终止时间须晚于起始时间，请重新标记");
    return {};
}
