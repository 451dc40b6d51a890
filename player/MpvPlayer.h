#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "player/MediaPlayer.h"
#include "player/MpvLibrary.h"

class MpvVideoWidget;

struct MpvPlayerOptions {
    // Off: frames are decoded and dropped (vo=null). On: they go to an MpvVideoWidget.
    bool video = true;
    // Off: no sound device at all (ao=null), which also spares probing for one at every load.
    bool audio = true;
    // The libmpv to load when the first file opens.
    const char* library = MpvLibraryName;
};

// MediaPlayer on libmpv. Every read answers from state kept up to date by mpv's
// property observations, drained on the GUI thread, so no read ever waits for mpv.
// Commands are sent asynchronously; play, pause and seeks show in the reads at once.
// libmpv is loaded and mpv started by the first setUrl(); if either fails, that open fails
// and status() says why, and the next setUrl() tries again.
//
// setlocale(LC_NUMERIC, "C") must have been called after QApplication was constructed,
// or mpv refuses to start. Windowed players need an MpvVideoWidget, created and shown
// before the first setUrl(). Use from the GUI thread only.
class MpvPlayer : public QObject, public MediaPlayer {
    Q_OBJECT

public:
    // playState() values; only PlayStatePlaying means anything to callers.
    enum State {
        Released = 0,
        Stopped = 1,
        Paused = 2,
        Playing = PlayStatePlaying,
        Ended = 8,
        Opening = 9,
        Ready = 10,
    };

    // Tests and benchmarks run with no outputs at all; playback still keeps real time.
    static constexpr MpvPlayerOptions Headless{.video = false, .audio = false};

    explicit MpvPlayer(MpvPlayerOptions options = {}, QObject* parent = nullptr);
    ~MpvPlayer() override;

    void setUrl(const QString& path) override;
    void play() override;
    void pause() override;
    void stop() override;
    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;
    PositionReading readPosition() const override;
    FrameReading currentFrame() const override;
    int playState() const override;
    bool openFailed() const override { return !m_error.isEmpty(); }
    QString status() const override;
    void setPositionRect(const QRect& rect) override;
    void setSubtitleOverlay(int layer, const QString& events) override;
    void release() override;
    void setChangeListener(std::function<void()> listener) override { m_changed = std::move(listener); }

    // For MpvVideoWidget: the handle its render context is made from (null until mpv has
    // started and after release) with the library's functions, and the widget that is given
    // its render context when mpv starts and that release() must free before mpv goes.
    mpv_handle* handle() const { return m_mpv; }
    const MpvLibrary& library() const { return *m_lib; }
    void attachVideoWidget(MpvVideoWidget* widget);
    // The open video's picture in pixels as decoded and as shown (aspect applied), both turned
    // as it is shown; empty while unknown.
    struct VideoSize {
        QSize decoded;
        QSize shown;
        bool operator==(const VideoSize&) const = default;
    };
    VideoSize videoSize() const { return m_videoSize; }

signals:
    void videoSizeChanged();

private:
    void start();  // throws Failure
    void drainEvents();
    void notifyChange() const;
    void handleEvent(const mpv_event& event);
    void setPaused(bool paused);
    void setTimePos(double seconds);
    int seekTo(double seconds);  // mpv's error code
    void seekOrThrow(double seconds);
    void resetMedia();
    void checkFile();
    QString playStateText() const;
    int loadFile();  // mpv's error code
    void videoParamsChanged(const mpv_event_property& property);
    void sendOverlay(int layer, const QString& events);
    QString errorText(int error) const;

    const MpvPlayerOptions m_options;
    std::optional<MpvLibrary> m_lib;
    mpv_handle* m_mpv = nullptr;
    bool m_released = false;
    std::map<int, QString> m_overlaysBeforeStart;  // shown once mpv has started
    QPointer<MpvVideoWidget> m_widget;
    std::atomic_bool m_drainQueued = false;
    std::function<void()> m_changed;

    QString m_path;
    QString m_error;  // why the last file could not be played
    // The open file is looked at once a second: mpv plays on from its buffers for a while
    // after the file is deleted or damaged, and the user should hear of it at once.
    QTimer m_fileWatch;
    qint64 m_loadedSize = -1;
    QDateTime m_loadedModified;
    QString m_fileWarning;
    bool m_opening = false;
    bool m_loaded = false;
    bool m_paused = true;
    bool m_stopped = false;
    bool m_eof = false;
    double m_timePos = 0;
    // time-pos steps once a frame; while playing, reads carry it on by the clock, up to
    // one frame, so marks and the preview loop are exact to the millisecond.
    std::chrono::steady_clock::time_point m_timePosAt;
    double m_frameStep = 0.04;
    mutable QString m_positionString;
    mutable long long m_positionStringSecond = -1;
    // A seek's target stands for the position until mpv has played from there.
    std::optional<double> m_target;
    std::uint64_t m_seekSerial = 0;  // the latest seek command's reply tag
    bool m_seekReplied = false;

    VideoSize m_videoSize;
};
