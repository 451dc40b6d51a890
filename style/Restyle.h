#pragma once

#include <QString>

// What a style change does to the formatted document's text.
struct RestyleResult {
    bool rewrite = false;  // the document takes `text` (one change, so its file is saved)
    QString text;
    bool customStyleActive = false;
};

// Replaces the prefix that the first cue line (line 2) starts with by the new prefix: the
// full default prefix when defaultChosen, else newPrefix, on every line that starts with that
// exact prefix. A prefix is a custom one ("<font color=…>{…}") or an override block at the
// line's start (with the "<b>" of the default prefix); a first cue line without one restyles
// nothing. The branch follows the prefix the document really carries, so a flag that has
// drifted from it never cuts cue text. The lines stay as many, and each keeps its text after
// the prefix, except that the closing tags go when a custom style replaces the default one.
RestyleResult RestyleDocument(const QString& text, bool defaultChosen, bool customStyleActive,
                              const QString& newPrefix);
