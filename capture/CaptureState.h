#pragma once

#include <QString>

// The main window's capture state, one instance of each group for the run, each handed only to the
// classes that use it. Seconds are kept in extended precision; the player takes and gives doubles.

// The current cue's marks and where capture resumes after editing.
struct CueMarks {
    long double CueStart = 0;
    long double CueEnd = 0;
    long double NextCueStart = 0;  // sampled just after the player passed CueEnd
    QString NextCueStartText;
    long double ResumePosition = 0;  // where capture continues after editing
    QString ResumeStartText;
    QString ResumeEndText;
    int CueCount = 0;          // sequence number of the last committed cue
    bool SeekPending = false;  // the next time-code read seeks to ResumePosition and plays

    // Shown after the player's status until the cause is gone: why Enter committed nothing.
    QString CaptureNotice;
};

// Correcting cues in the cue list (whether it is edited is the capture session's phase).
struct EditState {
    int EditLineIndex = 0;
    QString EditLineText;

    // Shown after the player's status until the cause is gone: which time line of the cue list
    // does not parse.
    QString CueListNotice;
};
