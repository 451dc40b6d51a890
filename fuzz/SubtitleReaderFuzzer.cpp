// The subtitle file reader on arbitrary bytes: decoding (byte-order marks, UTF-8, GB18030, the
// guessed encoding) and the split into lines that a loaded document is made of.

#include "FuzzCheck.h"
#include "subtitles/SubtitleDocument.h"
#include "subtitles/SubtitleFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DecodedText decoded = DecodeSubtitleBytes(FuzzBytes(data, size));
    const QString text = decoded.text;
    const QStringList lines = SplitDocumentLines(text);

    // Every line break (CR LF, LF or CR) ends one line, and a last line without one is kept.
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r'));
    QString breaksOnly = text;
    breaksOnly.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const qsizetype breaks = breaksOnly.count(u'\n');
    FUZZ_CHECK(lines.size() == breaks + (breaksOnly.isEmpty() || breaksOnly.endsWith(u'\n') ? 0 : 1));

    // A document loaded from the text writes back the same lines.
    SubtitleDocument doc;
    doc.replaceText(text);
    FUZZ_CHECK(doc.lines() == lines);
    FUZZ_CHECK(SplitDocumentLines(doc.text()) == lines);

    // What was read, once saved (UTF-8 on Linux), reads back unchanged; a leading U+FEFF
    // would be taken for a byte-order mark, which the reader drops on purpose.
    if (!text.startsWith(QChar(0xFEFF)))
        FUZZ_CHECK(DecodeSubtitleBytes(text.toUtf8()).text == text);
    return 0;
}
