#include "app/TimelineStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/ErrorBox.h"
#include "capture/CaptureState.h"
#include "player/MediaPlayer.h"
#include "subtitles/SubtitleDocument.h"

namespace {
constexpr int WheelNotch = 120;  // eighths of a degree: one step of a common mouse wheel
constexpr int CueMargin = 3;     // rows left free above and below a cue's range
}  // namespace

TimelineStrip::TimelineStrip(MediaPlayer& player, const CueMarks& marks, const SubtitleDocument& cues,
                             QWidget* parent)
    : QWidget(parent), m_player(player), m_marks(marks), m_cues(cues)
{
    setFocusPolicy(Qt::NoFocus);  // a click seeks and leaves the keyboard where it was
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QStringLiteral(u"单击跳到该时间，滚轮前后移动一秒"));
    m_painted = current();
}

double TimelineStrip::pixelsPerSecond() const
{
    return double(width()) / Seconds;
}

TimelineStrip::View TimelineStrip::current() const
{
    return {std::llround(m_player.currentPosition() * pixelsPerSecond()), m_marks.CueStart, m_marks.CueEnd,
            m_cues.revision()};
}

double TimelineStrip::centre(const View& view) const
{
    return double(view.column) / pixelsPerSecond();
}

void TimelineStrip::follow()
{
    // update() itself merges requests; the check spares the paints of an unchanged picture.
    if (m_paintPending || current() == m_painted)
        return;
    m_paintPending = true;
    update();
}

void TimelineStrip::paintEvent(QPaintEvent*)
{
    const View view = current();
    m_painted = view;
    m_paintPending = false;
    m_index.follow(m_cues);

    const double pps = pixelsPerSecond();
    const double middle = width() / 2.0;
    const double at = centre(view);
    const auto x = [&](double seconds) { return middle + (seconds - at) * pps; };

    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    // A tick a second, longer every fifth, so the distances can be read.
    painter.setPen(QColor(0x60, 0x60, 0x60));
    for (double second = std::ceil(at - Seconds / 2.0); second <= at + Seconds / 2.0; ++second) {
        const int column = int(std::floor(x(second)));
        const int length = std::fmod(second, 5.0) == 0 ? 6 : 3;
        painter.drawLine(column, height() - length, column, height() - 1);
    }

    const qint64 from = std::llround((at - Seconds / 2.0) * 1000);
    const qint64 until = std::llround((at + Seconds / 2.0) * 1000);
    QFont numberFont = font();
    numberFont.setPixelSize(11);
    painter.setFont(numberFont);
    for (const CueTimeIndex::Cue& cue : m_index.overlapping(from, until)) {
        // Columns from the one holding the start up to the one before the end's.
        const int left = int(std::floor(x(cue.start / 1000.0)));
        const int right = int(std::floor(x(cue.end / 1000.0)));
        const QRect range(left, CueMargin, std::max(right - left, 1), height() - 2 * CueMargin);
        painter.fillRect(range, QColor::fromRgb(CueShade));
        if (cue.number >= 0) {
            painter.setPen(Qt::white);
            painter.drawText(range.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             QString::number(cue.number));
        }
    }

    const auto line = [&](double seconds, QRgb colour) {
        painter.setPen(QColor::fromRgb(colour));
        const int column = int(std::floor(x(seconds)));
        painter.drawLine(column, 0, column, height() - 1);
    };
    if (view.start > 0)
        line(double(view.start), StartMarkColour);
    // The end mark belongs to the cue being marked only while it lies after that cue's start.
    if (view.end > view.start && view.start > 0)
        line(double(view.end), EndMarkColour);
    line(at, PlayheadColour);
}

void TimelineStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The middle of the column under the pointer.
    const double column = std::floor(event->position().x()) + 0.5;
    seek(centre(current()) + (column - width() / 2.0) / pixelsPerSecond());
}

void TimelineStrip::wheelEvent(QWheelEvent* event)
{
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / WheelNotch;
    m_wheelRest -= steps * WheelNotch;
    // Away from the user moves on, as players do.
    if (steps != 0)
        seek(m_player.currentPosition() + steps);
    event->accept();
}

void TimelineStrip::seek(double seconds)
{
    RunReported(window(), [&] { m_player.setCurrentPosition(std::max(seconds, 0.0)); });
    follow();
}
