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
#include <variant>

#include "player/MediaPlayer.h"
#include "player/MpvLibrary.h"

class MpvVideoWidget;

// A file still opening after this long never will: a pipe that no one writes to, a disk that does not
// answer. mpv would wait on it for good.
constexpr int OpenGiveUpMs = 10000;

struct MpvPlayerOptions {
    // Off: frames are decoded and dropped (vo=null). On: they go to an MpvVideoWidget.
    bool video = true;
    // Off: no sound device at all (ao=null), which also spares probing for one at every load.
    bool audio = true;
    // The libmpv to load when the first file opens.
    const char* library = MpvLibraryName;
    // How long a file may take to open before the player gives up on it.
    int openGiveUpMs = OpenGiveUpMs;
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
    void setSpeed(double factor) override;
    double speed() const override { return m_speed; }
    int playState() const override;
    bool openFailed() const override { return std::holds_alternative<Failed>(m_file); }
    QString status() const override;
    void setPositionRect(const QRect& rect) override;
    void setSubtitleOverlay(int layer, const QString& events) override;
    void release() override;
    void setChangeListener(std::function<void()> listener) override { m_changed = std::move(listener); }

    // For MpvVideoWidget: the handle its render context is made from (null until mpv has
    // started and after release) with the library's functions, and the widget that is given
    // its render context when mpv starts and that release() must free before mpv goes.
    mpv_handle* handle() const { return mpv(); }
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
    // mpv itself: started by the first setUrl(), which loads libmpv with it, and let go of for good
    // by release().
    struct Unstarted {
        std::map<int, QString> overlays;  // each layer's latest text, shown once mpv has started
    };
    struct Running {
        mpv_handle* mpv;
    };
    struct Gone {};

    // A seek sent for the loaded file, whose target stands for the position and the frame until mpv
    // plays from there: time-pos still gives the old value for a while after the command.
    struct Seek {
        double target;
        std::uint64_t serial;  // the command's reply tag; only the latest seek's reply counts
        bool replied = false;  // mpv has taken it: its next playback restart is from the target
    };

    // The file given to setUrl(), from the loadfile command on. Each call, property change and event
    // moves it from one of these to another.
    struct NoFile {};  // nothing opened yet, or let go of by release()
    struct Failed {    // the file, or libmpv, cannot play
        QString reason;
    };
    struct Loading {
        bool stopped = false;          // stop() came first: the file shows as stopped once loaded
        bool atEnd = false;            // mpv's eof-reached
        std::optional<double> target;  // mpv cannot seek before the file is loaded: sent then
    };
    struct Loaded {
        // Ended while mpv says eof-reached, else stopped from stop() until the next play() or seek,
        // else playing or paused as mpv's pause says. A stale eof-reached may come in after stop(), so
        // both marks are kept and the end wins while it lasts.
        bool stopped = false;
        bool atEnd = false;
        std::optional<Seek> seek;
        double timePos = 0;
        // time-pos steps once a frame; while playing, reads carry it on by the clock, up to
        // one frame, so marks and the preview loop are exact to the millisecond.
        std::chrono::steady_clock::time_point timePosAt;
        // The file as it was when it loaded: mpv plays on from its buffers for a while after the file
        // is deleted or damaged, and the user should hear of it at once.
        qint64 size = -1;
        QDateTime modified;
        QString warning;
    };
    using File = std::variant<NoFile, Failed, Loading, Loaded>;

    mpv_handle* mpv() const;
    void start();  // throws Failure
    void drainEvents();
    void notifyChange() const;
    void handleEvent(const mpv_event& event);
    void setFile(File file);
    // The file as it stands while a loadfile is under way: what Loading or Loaded holds, else nothing.
    Loading loadingFile() const;
    State playback(const Loaded& file) const;
    // The stop() mark of a file loading or loaded; null while there is none, and play, stop and
    // seeks do nothing.
    bool* stopMark();
    void setPaused(bool paused);
    void sendSpeed();
    static void setTimePos(Loaded& file, double seconds);
    int seekTo(Loaded& file, double seconds);  // mpv's error code
    void seekOrThrow(double seconds);
    void checkFile();
    void giveUpOpening();
    QString playStateText() const;
    int loadFile();  // mpv's error code
    void videoParamsChanged(const mpv_event_property& property);
    // A reply to the questions asked of an opened file; the log says what it is once both are in.
    void describeOpened(const mpv_event& event);
    void sendOverlay(int layer, const QString& events);
    QString errorText(int error) const;

    const MpvPlayerOptions m_options;
    std::optional<MpvLibrary> m_lib;
    std::variant<Unstarted, Running, Gone> m_engine;
    QPointer<MpvVideoWidget> m_widget;
    std::atomic_bool m_drainQueued = false;
    std::function<void()> m_changed;

    QString m_path;
    File m_file;
    // Looks at the loaded file once a second; runs exactly while the file is Loaded.
    QTimer m_fileWatch;
    // Gives up on the file given to setUrl() should it still be loading when this runs out.
    QTimer m_openWatch;
    // mpv's pause, as last set or observed: it belongs to mpv, not to a file, and goes on across loads.
    bool m_paused = true;
    double m_speed = 1;  // mpv's speed, as last set: like pause, it goes on across loads
    double m_frameStep = 0.04;
    std::uint64_t m_seekSerial = 0;  // the latest seek command's reply tag
    mutable QString m_positionString;
    mutable long long m_positionStringSecond = -1;

    VideoSize m_videoSize;
    struct {
        QString duration;
        QString codec;
    } m_described;
};
