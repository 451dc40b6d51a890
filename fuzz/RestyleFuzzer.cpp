// Restyling an arbitrary formatted text to the default or to an arbitrary custom prefix.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "FuzzCheck.h"
#include "style/Restyle.h"
#include "style/StylePrefix.h"
#include "subtitles/SubtitleDocument.h"

namespace {

QString withoutClosingTags(QString text)
{
    return text.remove(BoldClose);
}

// Whether `after` is `before` with a leading part `old` replaced by `target` and closing
// tags perhaps gone from the rest; `old` is the part found, or must match when already known.
bool restyledFrom(const QString& before, const QString& after, const QString& target, const QString& first,
                  QString& old)
{
    if (!after.startsWith(target))
        return false;
    const QStringView rest = QStringView(after).mid(target.size());
    for (qsizetype k = 1; k <= std::min(before.size(), first.size()) && before[k - 1] == first[k - 1]; ++k) {
        const QString tail = before.mid(k);
        if ((rest == tail || rest == withoutClosingTags(tail)) && (old.isEmpty() || old == before.left(k))) {
            old = before.left(k);
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool defaultChosen = input.ConsumeBool();
    const bool customActive = input.ConsumeBool();
    // A prefix is built from one-line fields.
    const QString newPrefix =
        QString::fromUtf8(input.ConsumeRandomLengthString(80)).remove(u'\r').remove(u'\n');
    const QString text = QString::fromUtf8(input.ConsumeRemainingBytesAsString());

    const RestyleResult result = RestyleDocument(text, defaultChosen, customActive, newPrefix);
    if (!result.rewrite) {
        // Nothing to do leaves the document and the flag as they were.
        FUZZ_CHECK(result.text == text);
        FUZZ_CHECK(result.customStyleActive == customActive);
    } else {
        FUZZ_CHECK(result.customStyleActive == !defaultChosen);
    }
    if (defaultChosen && !text.isEmpty())
        FUZZ_CHECK(result.rewrite && !result.customStyleActive);

    // The lines stay as many, and every line keeps its text beyond the prefix: at most the
    // first cue line's leading prefix, one and the same on every line, becomes the target.
    const QStringList before = SplitDocumentLines(text);
    const QStringList after = SplitDocumentLines(result.text);
    FUZZ_CHECK(after.size() == before.size());
    const QString first = before.value(2);
    const QString target = defaultChosen ? FullDefaultPrefix : newPrefix;
    QString old;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const bool same = after[i] == before[i] || after[i] == withoutClosingTags(before[i]);
        FUZZ_CHECK(same || restyledFrom(before[i], after[i], target, first, old));
    }
    // A first cue line that starts with no markup carries no prefix, so no line changes.
    if (!first.startsWith(u'<') && !first.startsWith(u'{'))
        FUZZ_CHECK(after == before);
    // The default style on a document without a custom prefix changes nothing.
    if (defaultChosen && !text.contains(u'<'))
        FUZZ_CHECK(after == before);
    return 0;
}
