// The cue model over arbitrary documents and edits: the index that followed each change is the one
// read afresh, and every line belongs to at most one cue, in order.

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzCheck.h"
#include "subtitles/CueModel.h"

// Builds a document from the input, then spends the remaining bytes on single-line edits, calling
// follow() after each and checking the model against a fresh one and against its own ranges.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    CueModel model;
    model.plain().replaceText(QString::fromUtf8(input.ConsumeRandomLengthString(2000)));
    model.follow();
    while (input.remaining_bytes() > 0) {
        const qsizetype count = model.plain().lineCount();
        // Without its line breaks the text stays one line, so each edit appends or replaces
        // exactly one.
        const QString text =
            QString::fromUtf8(input.ConsumeRandomLengthString(40)).remove(u'\r').remove(u'\n');
        // An empty document can only be appended to: the range 0 to count - 1 would be invalid.
        if (count == 0 || input.ConsumeBool())
            model.plain().appendLines({text});
        else
            model.plain().setLine(input.ConsumeIntegralInRange<qsizetype>(0, count - 1), text);
        model.follow();

        CueModel fresh;
        fresh.plain().replaceText(model.plain().text());
        fresh.follow();
        FUZZ_CHECK(model.cues() == fresh.cues());
        FUZZ_CHECK(model.highestNumber() == fresh.highestNumber());

        // The first line the next cue may start at; a cue starting before it would overlap the
        // previous one or be out of order.
        qsizetype next = 0;
        for (const CueModel::Cue& cue : model.cues()) {
            FUZZ_CHECK(cue.first >= next && cue.first <= cue.last && cue.last < model.plain().lineCount());
            FUZZ_CHECK(cue.timeLine == -1 || (cue.timeLine >= cue.first && cue.timeLine <= cue.last));
            FUZZ_CHECK(model.cueAt(cue.first) == &cue && model.cueAt(cue.last) == &cue);
            next = cue.last + 1;
        }
        // A line lies outside every cue exactly when it is empty.
        for (qsizetype line = 0; line < model.plain().lineCount(); ++line)
            FUZZ_CHECK((model.cueAt(line) == nullptr) == model.plain().lines()[line].isEmpty());
    }
    return 0;
}
