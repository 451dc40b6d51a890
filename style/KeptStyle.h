#pragma once

#include <QString>

#include "style/StylePrefix.h"

class StyleStore;

// Whether new files start with the style saved last rather than the default style: "1" or "0", off
// while missing.
inline const QString KeepStyleName = QStringLiteral("srtKeepStyle");

bool KeepStyle(const StyleStore& store);
// Throws Failure when the choice cannot be stored.
void SetKeepStyle(const StyleStore& store, bool on);

// The custom style saved last, as it was saved (its place included); false, with the fields as they
// were, where the last save chose the default style or none was made. A damaged colour throws
// ConversionError before any field is set.
bool LoadSavedCustomStyle(StyleFields& fields, const StyleStore& store);
