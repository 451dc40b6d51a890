// Time codes both ways: from a player position and its string, and back to seconds.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>

#include "FuzzCheck.h"
#include "capture/TimeCode.h"
#include "common/Errors.h"

namespace {

// The player's position string for whole seconds: mm:ss below an hour, else hh:mm:ss.
QString positionString(long long whole)
{
    const QChar zero(u'0');
    const QString minutesSeconds =
        QStringLiteral("%1:%2").arg(whole / 60 % 60, 2, 10, zero).arg(whole % 60, 2, 10, zero);
    return whole < 3600 ? minutesSeconds
                        : QStringLiteral("%1:").arg(whole / 3600, 2, 10, zero) + minutesSeconds;
}

bool allDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);

    // Any double at all, NaN and infinities included, has three digits of milliseconds.
    double any = 0;
    const std::vector<uint8_t> bits = input.ConsumeBytes<uint8_t>(sizeof any);
    if (!bits.empty())
        std::memcpy(&any, bits.data(), bits.size());
    const QString millis = MillisecondsText(any);
    FUZZ_CHECK(millis.size() == 3 && allDigits(millis));

    // A real position below 100 hours gives a 12-character code that reads back as its
    // whole seconds plus its milliseconds.
    const double seconds =
        input.ConsumeIntegralInRange<int>(0, 99 * 3600 + 3599) + input.ConsumeProbability<double>();
    const auto whole = static_cast<long long>(std::floor(seconds));
    const QString code = TimeCodeFromPosition(positionString(whole), seconds);
    FUZZ_CHECK(code.size() == 12);
    const long double back = TimeCodeToSeconds(code);
    FUZZ_CHECK(back >= whole && back <= whole + 0.9995L);

    // Any other text either reads within the fields' fixed widths or throws ConversionError.
    const QString text = QString::fromUtf8(input.ConsumeRandomLengthString(40));
    const QString joined = TimeCodeFromPosition(text, any);
    FUZZ_CHECK(joined.endsWith(u',' + millis));
    for (const QString& candidate : {text, joined}) {
        try {
            const long double value = TimeCodeToSeconds(candidate);
            FUZZ_CHECK(std::isfinite(value));
            FUZZ_CHECK(std::fabs(value) < 99 * 3600 + 99 * 60 + 100);
        } catch (const ConversionError&) {
        }
    }
    return 0;
}
