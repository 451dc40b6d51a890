#pragma once

#include <QString>

// The names of the opened video and of its subtitle files; one for the run.
struct SubtitleNames {
    QString VideoBaseName;
    QString VideoFolder;  // with its trailing separator
    QString SubtitleFileName;
    QString SubtitlePath;  // the formatted subtitle file; empty until a video is opened
};
