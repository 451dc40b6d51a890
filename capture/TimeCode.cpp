#include "capture/TimeCode.h"

#include <cmath>

#include "common/Errors.h"

QString MillisecondsText(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("000");
    // Scientific form with 14 decimals is the value rounded to 15 significant digits;
    // the decimal point is then moved by the exponent to get the fixed-point digits.
    const QString scientific = QString::number(std::fabs(seconds), 'e', 14);
    const qsizetype e = scientific.indexOf(u'e');
    const QString digits = scientific.left(1) + scientific.mid(2, e - 2);
    const int exponent = scientific.mid(e + 1).toInt();
    QString fraction;
    if (exponent >= 0)
        fraction = digits.mid(exponent + 1);
    else
        fraction = QString(-exponent - 1, u'0') + digits;
    return fraction.left(3).leftJustified(3, u'0');
}

QString TimeCodeFromPosition(const QString& positionString, double seconds)
{
    const QString joined = positionString + u',' + MillisecondsText(seconds);
    return joined.size() == 9 ? QStringLiteral("00:") + joined : joined;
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
