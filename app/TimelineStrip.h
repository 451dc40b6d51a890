#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "audio/SpeechBoundaries.h"

class AudioAnalysis;
class ShotAnalysis;
class MediaPlayer;
class QPainter;
class CueModel;
struct CueMarks;

// About ten seconds either side of the position: the sound's envelope (its speech in a colour of its
// own, the part not analysed yet hatched, the analysis's progress through the whole video along the top),
// over it the committed cues of the plain cue list as ranges with their numbers, the current cue's marks
// and the playhead in the middle. A click seeks to the
// time under the pointer; the wheel moves by a second a notch. It paints only when follow() finds that
// what it shows has moved, so it costs nothing while the position, the marks and the cues stand still.
class TimelineStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int Seconds = 20;  // the stretch shown across the width
    static constexpr QRgb CueShade = 0xff4a6f9c;
    static constexpr QRgb StartMarkColour = 0xff33dd33;
    static constexpr QRgb EndMarkColour = 0xffee3333;
    static constexpr QRgb PlayheadColour = 0xffffd700;
    static constexpr QRgb SpeechColour = 0xff62c48a;
    static constexpr QRgb SoundColour = 0xff707070;  // the envelope where there is no speech
    static constexpr QRgb ProgressColour = 0xff9ab8e8;
    static constexpr QRgb ShotChangeColour = 0xffd0d0d0;

    TimelineStrip(MediaPlayer& player, const CueMarks& marks, const CueModel& cues, QWidget* parent);

    // Call at most once a frame, and after the cue list changed: schedules a paint when the picture would
    // differ from the one shown.
    void follow();
    // Where the envelope comes from: the open video's analysis, or null while there is none.
    void setAudio(std::function<const AudioAnalysis*()> audio);
    // Where the shot changes come from, drawn as thin lines; null while there are none.
    void setShots(std::function<const ShotAnalysis*()> shots);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // What a paint depends on; the position counted in whole columns, since nothing finer shows.
    struct View {
        qint64 column = 0;
        long double start = 0;
        long double end = 0;
        quint64 revision = 0;
        const AudioAnalysis* audio = nullptr;
        int analysedColumn = 0;   // the first column the analysis has not reached, within [-1, width + 1]
        int progressColumn = -1;  // across the whole video, while the analysis runs
        const ShotAnalysis* shots = nullptr;
        int shotCount = 0;
        bool operator==(const View&) const = default;
    };
    View current() const;
    double pixelsPerSecond() const;
    // The position the picture is drawn around: the player's, on a whole column.
    double centre(const View& view) const;
    void seek(double seconds);
    void paintEnvelope(QPainter& painter, const View& view, qint64 fromMs, qint64 untilMs);
    // The speech from fromMs to untilMs, judged over a wider stretch kept from paint to paint: the speech
    // of frames read stays as it is, and judging it costs ten times the drawing.
    const std::vector<SpeechSegment>& speechAround(const AudioAnalysis& audio, qint64 fromMs, qint64 untilMs);

    MediaPlayer& m_player;
    const CueMarks& m_marks;
    const CueModel& m_cues;
    std::function<const AudioAnalysis*()> m_audio;
    std::function<const ShotAnalysis*()> m_shots;
    struct SpeechKept {
        const AudioAnalysis* audio = nullptr;
        qint64 fromMs = 0, untilMs = 0;
        int framesDone = -1;
        std::vector<SpeechSegment> speech;
    } m_speech;
    QImage m_envelope;  // the envelope over the background, as last painted
    View m_painted;
    bool m_paintPending = false;
    int m_wheelRest = 0;  // eighths of a degree not yet turned into a second
};
