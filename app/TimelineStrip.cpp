#include "app/TimelineStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/ErrorBox.h"
#include "audio/AudioAnalysis.h"
#include "audio/ShotAnalysis.h"
#include "capture/CaptureState.h"
#include "player/MediaPlayer.h"
#include "subtitles/CueModel.h"

namespace {
constexpr int WheelNotch = 120;  // eighths of a degree: one step of a common mouse wheel
constexpr int CueMargin = 3;     // rows left free above and below a cue's range
constexpr int CueEdge = 2;       // rows of a range drawn solid; the envelope shows through the rest
constexpr int CueBodyAlpha = 110;
constexpr QRgb Background = 0xff202020;
constexpr double QuietestDb = -60;            // the envelope's scale, from here to full scale
constexpr qint64 SpeechKeptMarginMs = 30000;  // judged beyond the stretch shown on each side
}  // namespace

TimelineStrip::TimelineStrip(MediaPlayer& player, const CueMarks& marks, const CueModel& cues,
                             QWidget* parent)
    : QWidget(parent),
      m_player(player),
      m_marks(marks),
      m_cues(cues),
      m_audio([] { return nullptr; }),
      m_shots([] { return nullptr; })
{
    setFocusPolicy(Qt::NoFocus);  // a click seeks and leaves the keyboard where it was
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QStringLiteral(u"单击跳到该时间，滚轮前后移动一秒"));
    m_painted = current();
}

void TimelineStrip::setShots(std::function<const ShotAnalysis*()> shots)
{
    m_shots = std::move(shots);
    follow();
}

void TimelineStrip::setAudio(std::function<const AudioAnalysis*()> audio)
{
    m_audio = std::move(audio);
    follow();
}

double TimelineStrip::pixelsPerSecond() const
{
    return double(width()) / Seconds;
}

TimelineStrip::View TimelineStrip::current() const
{
    View view{std::llround(m_player.currentPosition() * pixelsPerSecond()), m_marks.CueStart, m_marks.CueEnd,
              m_cues.revision()};
    view.audio = m_audio();
    if (view.audio && view.audio->running()) {
        const double done = view.audio->framesDone() * EnvelopeFrameMs / 1000.0;
        const double column = width() / 2.0 + (done - centre(view)) * pixelsPerSecond();
        view.analysedColumn = int(std::clamp(std::floor(column), -1.0, width() + 1.0));
        if (const int duration = view.audio->durationMs(); duration > 0)
            view.progressColumn = int(std::min<qint64>(
                width(), qint64(width()) * view.audio->framesDone() * EnvelopeFrameMs / duration));
    } else {
        view.analysedColumn = width() + 1;
    }
    view.shots = m_shots();
    view.shotCount = view.shots ? view.shots->shotCount() : 0;
    return view;
}

double TimelineStrip::centre(const View& view) const
{
    return double(view.column) / pixelsPerSecond();
}

void TimelineStrip::follow()
{
    // The kept speech is known by its analysis's address, which the next video's analysis may reuse.
    if (!m_audio())
        m_speech = {};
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

    const double pps = pixelsPerSecond();
    const double middle = width() / 2.0;
    const double at = centre(view);
    const auto x = [&](double seconds) { return middle + (seconds - at) * pps; };

    const qint64 from = std::llround((at - Seconds / 2.0) * 1000);
    const qint64 until = std::llround((at + Seconds / 2.0) * 1000);
    QPainter painter(this);
    if (view.audio)
        paintEnvelope(painter, view, from, until);
    else
        painter.fillRect(rect(), QColor::fromRgb(Background));
    // A tick a second, longer every fifth, so the distances can be read.
    painter.setPen(QColor(0x60, 0x60, 0x60));
    for (double second = std::ceil(at - Seconds / 2.0); second <= at + Seconds / 2.0; ++second) {
        const int column = int(std::floor(x(second)));
        const int length = std::fmod(second, 5.0) == 0 ? 6 : 3;
        painter.drawLine(column, height() - length, column, height() - 1);
    }

    if (view.shots) {
        painter.setPen(QColor::fromRgb(ShotChangeColour));
        for (const long long ms : view.shots->shotChanges(from, until)) {
            const int column = int(std::floor(x(double(ms) / 1000.0)));
            painter.drawLine(column, 0, column, height() - 1);
        }
    }

    QFont numberFont = font();
    numberFont.setPixelSize(11);
    painter.setFont(numberFont);
    for (const CueModel::Cue& cue : m_cues.overlapping(from, until)) {
        // Columns from the one holding the start up to the one before the end's.
        const int left = int(std::floor(x(cue.start / 1000.0)));
        const int right = int(std::floor(x(cue.end / 1000.0)));
        const QRect range(left, CueMargin, std::max(right - left, 1), height() - 2 * CueMargin);
        QColor body = QColor::fromRgb(CueShade);
        body.setAlpha(CueBodyAlpha);
        painter.fillRect(range.adjusted(0, CueEdge, 0, -CueEdge), body);
        painter.fillRect(QRect(range.left(), range.top(), range.width(), CueEdge), QColor::fromRgb(CueShade));
        painter.fillRect(QRect(range.left(), range.bottom() - CueEdge + 1, range.width(), CueEdge),
                         QColor::fromRgb(CueShade));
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

void TimelineStrip::paintEnvelope(QPainter& painter, const View& view, qint64 fromMs, qint64 untilMs)
{
    const double pps = pixelsPerSecond();
    const double left = width() / 2.0 - centre(view) * pps;  // the column of time 0
    const auto columnOf = [&](qint64 ms) { return int(std::floor(left + ms / 1000.0 * pps)); };

    // The loudest frame of each column, mirrored about the middle row.
    std::vector<int> loudest(size_t(width()), SilenceDb);
    const int first = int(std::max<qint64>(0, fromMs / EnvelopeFrameMs));
    const int count = int((untilMs - fromMs) / EnvelopeFrameMs + 2);
    const std::vector<EnvelopeFrame> frames = view.audio->frames(first, count);
    for (size_t i = 0; i < frames.size(); ++i) {
        const int column = columnOf(qint64(first + int(i)) * EnvelopeFrameMs);
        if (column >= 0 && column < width())
            loudest[size_t(column)] = std::max<int>(loudest[size_t(column)], frames[i].level);
    }
    std::vector<bool> speech(size_t(width()), false);
    for (const SpeechSegment& stretch : speechAround(*view.audio, fromMs, untilMs))
        for (int c = std::max(0, columnOf(stretch.startMs)); c < std::min(width(), columnOf(stretch.endMs));
             ++c)
            speech[size_t(c)] = true;

    // Written into an image of the strip's own, pixel by pixel: a third of the cost of drawing the
    // columns as lines, at every paint while playing.
    if (m_envelope.size() != size())
        m_envelope = QImage(size(), QImage::Format_RGB32);
    m_envelope.fill(Background);
    const int half = height() / 2;
    for (int c = 0; c < std::min(width(), view.analysedColumn); ++c) {
        const double share = std::clamp((loudest[size_t(c)] / 100.0 - QuietestDb) / -QuietestDb, 0.0, 1.0);
        const int reach = int(std::lround(share * (half - 1)));
        const QRgb colour = speech[size_t(c)] ? SpeechColour : SoundColour;
        for (int y = half - reach; y < half + reach; ++y)
            reinterpret_cast<QRgb*>(m_envelope.scanLine(y))[c] = colour;
    }
    painter.drawImage(0, 0, m_envelope);
    if (view.analysedColumn < width())
        painter.fillRect(QRect(std::max(0, view.analysedColumn), 0, width(), height()),
                         QBrush(QColor(0x50, 0x50, 0x50), Qt::BDiagPattern));
    if (view.progressColumn > 0)
        painter.fillRect(QRect(0, 0, view.progressColumn, 1), QColor::fromRgb(ProgressColour));
}

const std::vector<SpeechSegment>& TimelineStrip::speechAround(const AudioAnalysis& audio, qint64 fromMs,
                                                              qint64 untilMs)
{
    SpeechKept& kept = m_speech;
    fromMs = std::max<qint64>(0, fromMs);  // near the start the stretch shown begins before the media
    const bool covers = kept.audio == &audio && kept.fromMs <= fromMs && untilMs <= kept.untilMs;
    // Frames still to come near the kept stretch may change its speech.
    const bool settled = qint64(kept.framesDone) * EnvelopeFrameMs >= kept.untilMs + SpeechContextMs;
    if (!covers || (!settled && kept.framesDone != audio.framesDone())) {
        kept.audio = &audio;
        kept.framesDone = audio.framesDone();
        kept.fromMs = std::max<qint64>(0, fromMs - SpeechKeptMarginMs);
        kept.untilMs = untilMs + SpeechKeptMarginMs;
        kept.speech = audio.speech(int(kept.fromMs), int(kept.untilMs));
    }
    return kept.speech;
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
