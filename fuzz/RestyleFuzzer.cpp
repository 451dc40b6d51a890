// Restyling an arbitrary formatted text to the default or to an arbitrary custom prefix.

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzCheck.h"
#include "style/Restyle.h"
#include "style/StylePrefix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool defaultChosen = input.ConsumeBool();
    const bool customActive = input.ConsumeBool();
    const QString newPrefix = QString::fromUtf8(input.ConsumeRandomLengthString(80));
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
    // The default style on a document that carries it already changes nothing.
    if (defaultChosen && !text.contains(u'<'))
        FUZZ_CHECK(result.text == text);
    return 0;
}
