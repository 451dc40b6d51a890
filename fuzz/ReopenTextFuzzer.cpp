// What reopening a file does to arbitrary texts: stripping the formatted document's markup
// from the plain cue list.

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzCheck.h"
#include "subtitles/ReopenText.h"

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

    return 0;
}
