#pragma once

#include <QString>

// What a style change does to the formatted document's text.
struct RestyleResult {
    bool rewrite = false;  // the document takes `text` (one change, so its file is saved)
    QString text;
    bool customStyleActive = false;
};

// Replaces the prefix that the first cue line carries, everywhere in the text, by the new
// prefix: the full default prefix when defaultChosen, else newPrefix. Only exact copies of
// the first line's prefix are restyled. The branch follows the prefix the document really
// carries, so a flag that has drifted from it never cuts cue text.
RestyleResult RestyleDocument(const QString& text, bool defaultChosen, bool customStyleActive,
                              const QString& newPrefix);
