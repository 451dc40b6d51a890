#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Files the player and end-to-end tests open, made on first use in the test data folder
// and reused afterwards (by every test process: each is written under a temporary name
// and renamed into place). Making one needs ffmpeg; a failure throws Failure.
enum class TestVideo {
    Clip,       // clip.mp4: 30 s testsrc (seconds counter), 320x240, 25 fps, a keyframe every 2 s, 440 Hz aac
    LongClip,   // long.mp4: 1 h 2 min 5 s (3725 s) of a still colour frame at 1 fps, no audio
    BlackClip,  // black.mp4: 10 s of black, 320x240, 25 fps, a keyframe every second, no audio
    // shots.mp4: 13 s, 320x180, 25 fps, no audio: testsrc2 (frames 0-49), a hard cut to SMPTE bars
    // (50-99), a hard cut to testsrc (100-), which fades over a second into rgbtestsrc (150-175), one
    // white frame at 200, a hard cut at 225 to a pan across testsrc2 at 25 pixels a frame, and a hard
    // cut at 275 to other bars until 324. ShotClipCuts are its hard cuts.
    ShotClip,
    TextFile,   // notes.txt: a few lines of text
    EmptyFile,  // empty.mp4: zero bytes
    Truncated,  // truncated.mp4: the first 100 kB of clip.mp4, cut before its index
    Missing,    // vanished.mp4: a path in the folder where no file ever is
};

inline const std::vector<long long> ShotClipCuts = {50, 100, 225, 275};

// The full path of that file.
QString TestVideoPath(TestVideo kind);

// The path of fileName in the test data folder, made by make (handed a temporary path to write)
// unless it is there already; safe when several test processes ask for it at once.
QString MadeOnce(const QString& fileName, const std::function<void(const QString& temporary)>& make);

// Runs a tool from the Debian packages to its end; a failure throws Failure with its output.
void RunTool(const QString& program, const QStringList& arguments);
