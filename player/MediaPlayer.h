#pragma once

#include <QRect>
#include <QString>
#include <functional>

// The operations the windows need of a media player. Every read is cheap and never
// blocks, so the 1 ms timer tick may call any of them at any rate. A call that fails
// throws Failure. After release() every operation is harmless and does nothing.
class MediaPlayer {
public:
    static constexpr int PlayStatePlaying = 3;

    virtual ~MediaPlayer() = default;

    // Opens the file at this full path, paused; a file that cannot be played shows in status().
    virtual void setUrl(const QString& path) = 0;
    // Starts or resumes playback at the current position; with a file open, playState() reads
    // PlayStatePlaying right after, except at the end of the media, where nothing changes.
    virtual void play() = 0;
    // Halts playback; the position stays.
    virtual void pause() = 0;
    // Leaves the opened media loaded, paused at 0, until the next play().
    virtual void stop() = 0;
    // Seconds from the start of the media; 0 while nothing is open.
    virtual double currentPosition() const = 0;
    // Jumps there and goes on playing if it was playing; a read right after gives the new position.
    virtual void setCurrentPosition(double seconds) = 0;
    // The position and its whole minutes and seconds as text, both from one reading, so they
    // describe the same instant: mm:ss below one hour, hh:mm:ss from one hour on, seconds
    // never rounded up; the text is empty while no media is open.
    struct PositionReading {
        QString text;
        double seconds = 0;
    };
    virtual PositionReading readPosition() const = 0;
    // The frame on screen: where it starts, in seconds from the start of the media, and how long a
    // frame lasts; the next frame is due at start + step while playing. A step of 0: not known.
    struct FrameReading {
        double start = 0;
        double step = 0;
    };
    virtual FrameReading currentFrame() const = 0;
    // Plays at this factor of the normal speed, the pitch kept, from now on and across files; positions,
    // frames and seeks stay in the media's own time. A read right after gives the new factor.
    virtual void setSpeed(double factor) = 0;
    virtual double speed() const = 0;
    // PlayStatePlaying exactly while playing; other values are not meaningful to callers.
    virtual int playState() const = 0;
    // The file last given to setUrl() cannot be played; status() says why.
    virtual bool openFailed() const = 0;
    // What the player is doing, for the user's eyes.
    virtual QString status() const = 0;
    // Where the video is drawn inside its panel: (0, 0, panel width, panel height).
    virtual void setPositionRect(const QRect& rect) = 0;
    // Draws these ASS event texts, one a line, over the video on the 384 x 288 frame and in the
    // default style that renderers give an SRT file, until the layer's next call, whatever file is
    // open; a layer is drawn over lower ones and never moves their text. Empty text shows nothing.
    // Nothing is read from or written to disk.
    virtual void setSubtitleOverlay(int layer, const QString& events) = 0;
    // Lets go of the player for good; nothing touches the playback engine after this.
    virtual void release() = 0;
    // Told, on the GUI thread, whenever what a read gives may have changed: after a call that changes
    // playback, and as the player goes on by itself (playing, a file opened or lost, a seek done).
    // The last listener given counts.
    virtual void setChangeListener(std::function<void()> listener) = 0;
};
