#pragma once

#include <QString>

// The main window's capture state: one instance for the run. Seconds are kept in
// extended precision; the player takes and gives doubles.
struct CaptureState {
    long double CueStart = 0;  // the current cue's marks
    long double CueEnd = 0;
    long double NextCueStart = 0;  // sampled just after the player passed CueEnd
    QString NextCueStartText;
    long double ResumePosition = 0;  // where capture continues after editing
    QString ResumeStartText;
    QString ResumeEndText;
    int CueCount = 0;  // sequence number of the last committed cue

    QString VideoBaseName;
    QString VideoFolder;  // with its trailing separator
    QString SubtitleFileName;
    QString SubtitlePath;  // the formatted subtitle file; empty until a video is opened

    bool LoadingExisting = false;    // no file is written while a continued file loads
    bool CustomStyleActive = false;  // the formatted document carries the custom prefix
    bool SeekPending = false;        // the next time-code read seeks to ResumePosition and plays

    // Shown after the player's status until the cause is gone: why Enter committed nothing,
    // and which time line of the cue list does not parse.
    QString CaptureNotice;
    QString CueListNotice;

    bool EditMode = false;
    int EditLineIndex = 0;
    QString EditLineText;
};
