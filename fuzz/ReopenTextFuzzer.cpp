// What reopening a file does to arbitrary texts: stripping the formatted document's markup
// from the plain cue list, and reading the last cue's times.

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzCheck.h"
#include "subtitles/ReopenText.h"
#include "subtitles/SubtitleDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString formatted = QString::fromUtf8(input.ConsumeRandomLengthString(200));
    const QString plain = QString::fromUtf8(input.ConsumeRemainingBytesAsString());

    const QString stripped = StripStyleMarkup(formatted, plain);
    // Only markup goes, never a line break, so the cue list keeps its lines.
    FUZZ_CHECK(stripped.size() <= plain.size());
    FUZZ_CHECK(stripped.count(u'\n') == plain.count(u'\n'));
    if (!formatted.contains(u'<') && !formatted.contains(u'{') && !plain.contains(QStringLiteral("b>")))
        FUZZ_CHECK(stripped == plain);

    for (const QString& text : {plain, stripped, formatted}) {
        const CueTimes times = LastCueTimes(text);
        FUZZ_CHECK(times.start.size() <= 12 && times.end.size() <= 12);
        FUZZ_CHECK(!times.start.contains(u'\n') && !times.end.contains(u'\n'));
        FUZZ_CHECK(text.contains(QStringLiteral("-->")) ||
                   (times.start == times.end && times.start.size() == 12));
        const QStringList lines = SplitDocumentLines(text);
        FUZZ_CHECK(CountTimeLines(lines) <= lines.size());
    }
    return 0;
}
