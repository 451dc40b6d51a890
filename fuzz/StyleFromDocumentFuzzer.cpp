// Reading the style back from a formatted document's first cue line, arbitrary, with a real settings
// store on a temporary INI file for the default style.

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "FuzzCheck.h"
#include "common/Errors.h"
#include "style/StyleFromDocument.h"
#include "style/StyleStore.h"

namespace {
std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<StyleStore> store;
StyleFields defaults;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = std::make_unique<QTemporaryDir>();
    FUZZ_CHECK(folder->isValid());
    store = std::make_unique<StyleStore>(folder->filePath(QStringLiteral("Cuewright/Cuewright.conf")));
    store->WriteFirstRunDefaults();
    LoadDefaultStyleFields(defaults, *store);
    FUZZ_CHECK(defaults.fontName == QStringLiteral(u"黑体"));
    // The folder goes when the run ends normally; libFuzzer exits through exit().
    std::atexit([] {
        store.reset();
        folder.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool customBefore = data[0] & 1;
    const QString line = QString::fromUtf8(FuzzBytes(data + 1, size - 1));

    bool custom = customBefore;
    StyleFields fields;
    try {
        ReadDocumentStyle(line, custom, fields, *store);
    } catch (const ConversionError&) {
        return 0;  // a damaged colour: documented, and the caller reports it
    }
    FUZZ_CHECK(customBefore || !custom);  // reading never turns the custom style on
    FUZZ_CHECK(fields.isDefault == !custom);
    if (!custom) {
        FUZZ_CHECK(fields.colorText == defaults.colorText && fields.colorValue == defaults.colorValue);
        FUZZ_CHECK(fields.fontName == defaults.fontName && fields.sizeText == defaults.sizeText);
        FUZZ_CHECK(fields.leftText == defaults.leftText && fields.topText == defaults.topText);
    } else {
        // Each field stops at its delimiter, so it never takes in the next one or the cue text.
        FUZZ_CHECK(!fields.colorText.contains(u'>') && !fields.fontName.contains(QStringLiteral("\\fs")));
        FUZZ_CHECK(!fields.sizeText.contains(QStringLiteral("\\pos(")) && !fields.leftText.contains(u','));
        FUZZ_CHECK(!fields.topText.contains(QStringLiteral(")\\}")));
        FUZZ_CHECK(fields.colorValue <= 0xFFFFFF);
    }
    return 0;
}
