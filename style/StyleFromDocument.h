#pragma once

#include <QStringList>

#include "style/StylePrefix.h"

class StyleStore;

// Fills the style fields from the stored default style.
void LoadDefaultStyleFields(StyleFields& fields, const StyleStore& store);
// Fills them as the custom style starts: the saved colour, name and size (the stored default ones
// while no colour was saved) and the place of CustomLeftText and CustomTopText. A damaged colour
// throws ConversionError before any field is set.
void LoadCustomStyleFields(StyleFields& fields, const StyleStore& store);

// Reads the style of the formatted document's first cue line into the fields: a line without a
// custom prefix clears customStyleActive, and then, as when the flag was already off, the fields
// take the stored default style. A custom line is read by the delimiters its prefix is written
// with. A damaged colour throws ConversionError; the fields set before it keep their new values.
void ReadDocumentStyle(const QString& firstCueLine, bool& customStyleActive, StyleFields& fields,
                       const StyleStore& store);
