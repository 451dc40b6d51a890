#pragma once

#include <QWidget>

#include "app/CueTimeIndex.h"

class MediaPlayer;
class SubtitleDocument;
struct CueMarks;

// About ten seconds either side of the position: the committed cues of the plain cue list as shaded
// ranges with their numbers, the current cue's marks and the playhead in the middle. A click seeks to the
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

    TimelineStrip(MediaPlayer& player, const CueMarks& marks, const SubtitleDocument& cues, QWidget* parent);

    // Call at most once a frame, and after the cue list changed: schedules a paint when the picture would
    // differ from the one shown.
    void follow();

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
        bool operator==(const View&) const = default;
    };
    View current() const;
    double pixelsPerSecond() const;
    // The position the picture is drawn around: the player's, on a whole column.
    double centre(const View& view) const;
    void seek(double seconds);

    MediaPlayer& m_player;
    const CueMarks& m_marks;
    const SubtitleDocument& m_cues;
    CueTimeIndex m_index;
    View m_painted;
    bool m_paintPending = false;
    int m_wheelRest = 0;  // eighths of a degree not yet turned into a second
};
