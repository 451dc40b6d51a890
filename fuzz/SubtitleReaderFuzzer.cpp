// The subtitle file reader on arbitrary bytes: decoding (BOM, UTF-8, GB18030) and the split
// into lines that a loaded document is made of.

#include "FuzzCheck.h"
#include "subtitles/SubtitleDocument.h"
#include "subtitles/SubtitleFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = DecodeSubtitleBytes(FuzzBytes(data, size));
    const QStringList lines = SplitDocumentLines(text);

    // Every line break ends one line, and a last line without one is kept.
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(u'\n'));
    const qsizetype breaks = text.count(u'\n');
    FUZZ_CHECK(lines.size() == breaks + (text.isEmpty() || text.endsWith(u'\n') ? 0 : 1));

    // A document loaded from the text writes back the same lines.
    SubtitleDocument doc;
    doc.replaceText(text);
    FUZZ_CHECK(doc.lines() == lines);
    FUZZ_CHECK(SplitDocumentLines(doc.text()) == lines);

    // What was read, once saved (UTF-8 on Linux), reads back unchanged; a leading U+FEFF
    // would be taken for a byte-order mark, which the reader drops on purpose.
    if (!text.startsWith(QChar(0xFEFF)))
        FUZZ_CHECK(DecodeSubtitleBytes(text.toUtf8()) == text);
    return 0;
}
