#pragma once

#include <QString>

class StyleStore;

// cuewright --check FILE.srt [--video VIDEO] [--profile NAME]: the timing rules of a delivery profile
// over a finished subtitle file, one line per rule a cue breaks on standard output.
struct CheckRequest {
    QString subtitlePath;
    QString videoPath;    // empty: no shot changes, the usual film rate
    QString profileName;  // empty: the one in the settings
};

// What the process exits with: 0 when nothing breaks the rules, 1 when something does, 2 when the
// file, the video or the profile cannot be used (said on standard error).
int RunCheck(const CheckRequest& request, const StyleStore& settings);
