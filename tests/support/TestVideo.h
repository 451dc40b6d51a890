#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Files the player and end-to-end tests open, made on first use in the test data folder
// and reused afterwards (by every test process: each is written under a temporary name
// and renamed into place). Making one needs ffmpeg; a failure throws Failure.
enum class TestVideo {
    Clip,       // clip.mp4: 30 s testsrc (seconds counter), 320x240, 25 fps, a keyframe every 2 s, 440 Hz aac
    LongClip,   // long.mp4: 1 h 2 min 5 s (3725 s) of a still colour frame at 1 fps, no audio
    BlackClip,  // black.mp4: 10 s of black, 320x240, 25 fps, a keyframe every second, no audio
    TextFile,   // notes.txt: a few lines of text
    EmptyFile,  // empty.mp4: zero bytes
    Truncated,  // truncated.mp4: the first 100 kB of clip.mp4, cut before its index
    Missing,    // vanished.mp4: a path in the folder where no file ever is
};

// The full path of that file.
QString TestVideoPath(TestVideo kind);

// The path of fileName in the test data folder, made by make (handed a temporary path to write)
// unless it is there already; safe when several test processes ask for it at once.
QString MadeOnce(const QString& fileName, const std::function<void(const QString& temporary)>& make);

// Runs a tool from the Debian packages to its end; a failure throws Failure with its output.
void RunTool(const QString& program, const QStringList& arguments);
