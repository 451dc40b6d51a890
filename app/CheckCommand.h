#pragma once

#include <QString>

class AudioModule;
class StyleStore;

// cuewright --check FILE.srt [--video VIDEO] [--profile NAME]: the timing rules of a delivery profile
// over a finished subtitle file, one line per rule a cue breaks on standard output.
struct CheckRequest {
    QString subtitlePath;
    QString videoPath;    // empty: no shot changes, the film rate of 23.976
    QString profileName;  // empty: the one in the settings
};

// What the process exits with: 0 when nothing breaks the rules, 1 when something does, 2 when the
// file, the video or the profile cannot be used (said on standard error).
// The video's shot changes come from the module, from the cache where they were found before.
int RunCheck(const CheckRequest& request, const StyleStore& settings, AudioModule& module);
