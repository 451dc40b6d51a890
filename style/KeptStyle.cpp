/*
 * Stores the keep choice as a text flag and, when CurrentStyle starts new files with it on,
 * refills the style fields from the store.
 */
#include "style/KeptStyle.h"

#include "style/StyleStore.h"

bool KeepStyle(const StyleStore& store)
{
    return store.ReadStyleValue(KeepStyleName) == QStringLiteral("1");
}

void SetKeepStyle(const StyleStore& store, bool on)
{
    store.WriteStyleValue(KeepStyleName, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool LoadSavedCustomStyle(StyleFields& fields, const StyleStore& store)
{
    const QString colorText = store.ReadStyleValue(QStringLiteral("srtFontColor"));
    // Only an exact "0" marks a saved custom style; an empty flag does not.
    if (store.ReadStyleValue(QStringLiteral("srtDefault")) != QStringLiteral("0") || colorText.isEmpty())
        return false;
    // Converted before the first assignment, so a throw leaves no half-filled fields; mid skips
    // the leading character: "#1A2B3C" gives "1A2B3C".
    const quint32 colorValue = HexTextToColor(colorText.mid(1, 6));
    fields.colorText = colorText;
    fields.colorValue = colorValue;
    fields.fontName = store.ReadStyleValue(QStringLiteral("srtFontName"));
    fields.sizeText = store.ReadStyleValue(QStringLiteral("srtFontSize"));
    fields.leftText = store.ReadStyleValue(QStringLiteral("srtFontPosL"));
    fields.topText = store.ReadStyleValue(QStringLiteral("srtFontPosU"));
    fields.isDefault = false;
    return true;
}
