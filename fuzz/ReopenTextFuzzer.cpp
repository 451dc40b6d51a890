// What reopening a file does to arbitrary texts: stripping the formatted document's markup
// from the plain cue list, and reading the last cue's times.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "FuzzCheck.h"
#include "capture/TimeCode.h"
#include "subtitles/ReopenText.h"
#include "subtitles/SubtitleDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString formatted = QString::fromUtf8(input.ConsumeRandomLengthString(200));
    const QString plain = QString::fromUtf8(input.ConsumeRemainingBytesAsString());

    const QString stripped = WithoutStyleMarkup(formatted, plain);
    // Only markup goes, never a line break, so the cue list keeps its lines.
    FUZZ_CHECK(stripped.size() <= plain.size());
    FUZZ_CHECK(stripped.count(u'\n') == plain.count(u'\n'));
    if (!formatted.contains(u'<') && !formatted.contains(u'{') && !plain.contains(QStringLiteral("b>")))
        FUZZ_CHECK(stripped == plain);

    for (const QString& text : {plain, stripped, formatted}) {
        const QStringList lines = SplitDocumentLines(text);
        const CueTimes times = LastCueTimes(lines);
        // Always two whole time codes, which the boxes and the resume position can read.
        for (const QString& code : {times.start, times.end}) {
            FUZZ_CHECK(code.size() == 12);
            (void)TimeCodeToSeconds(code);
        }
        const bool hasCue = std::any_of(lines.begin(), lines.end(), IsWellFormedTimeLine);
        FUZZ_CHECK(hasCue ||
                   (times.start == ZeroTimeCode && times.end == ZeroTimeCode && LastCueNumber(lines) == 0));
        FUZZ_CHECK(LastCueNumber(lines) >= 0);
    }
    return 0;
}
