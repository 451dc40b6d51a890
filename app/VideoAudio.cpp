#include "app/VideoAudio.h"

#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <utility>

#include "app/AudioModule.h"
#include "common/Errors.h"
#include "common/Log.h"
#include "player/MediaPlayer.h"

namespace {
// Often enough for the strip to fill in smoothly, rarely enough to cost nothing.
constexpr int LookIntervalMs = 100;
}  // namespace

VideoAudio::VideoAudio(const MediaPlayer& player, AudioModule* module, std::function<void()> progressed,
                       std::function<void(const QString&)> notice, QObject* parent)
    : QObject(parent),
      m_player(player),
      m_module(module),
      m_progressed(std::move(progressed)),
      m_notice(std::move(notice)),
      m_look(new QTimer(this))
{
    m_look->setInterval(LookIntervalMs);
    connect(m_look, &QTimer::timeout, this, [this] { look(); });
}

VideoAudio::~VideoAudio() = default;

void VideoAudio::open(const QString& videoPath)
{
    drop();
    if (m_told)
        tell(QString());
    if (!m_module)
        return;
    // Here, where the open has the GUI thread anyway, rather than in the middle of playback.
    try {
        m_module->load();
    } catch (const Failure& error) {
        tell(error.message());
        return;
    }
    m_waiting = videoPath;
    playerChanged();
}

void VideoAudio::playerChanged()
{
    // The player opens the file on threads of its own, which hold up the GUI thread on a machine with few
    // cores; reading beside them would only add to it, and the envelope takes seconds anyway: the reading
    // waits until the player has the file. A file the player cannot open holds nothing to read, and one
    // that never opens (a pipe no one writes to) would hold a reading thread that the next open waits on.
    if (m_waiting.isEmpty())
        return;
    if (m_player.openFailed())
        m_waiting.clear();
    else if (!m_player.readPosition().text.isEmpty())
        start();
}

void VideoAudio::start()
{
    m_analysed = std::exchange(m_waiting, QString());
    try {
        m_analysis = m_module->open(m_analysed);
    } catch (const Failure& error) {
        tell(error.message());
        return;
    }
    startShots();
    m_look->start();
    m_progressed();
}

void VideoAudio::setFindShots(bool on)
{
    m_findShots = on;
    if (!on)
        m_shots.reset();
    else if (m_analysis)
        startShots();
    m_look->start();
    m_progressed();
}

void VideoAudio::startShots()
{
    if (!m_findShots || m_shots || m_analysed.isEmpty())
        return;
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Cuewright");
    try {
        m_shots = m_module->openShots(m_analysed, cache, ShotReading::Background);
    } catch (const Failure& error) {
        tell(error.message());
    }
}

void VideoAudio::drop()
{
    m_waiting.clear();
    m_analysed.clear();
    m_look->stop();
    // Joins the reading threads, which stop after the packet in hand.
    m_analysis.reset();
    m_shots.reset();
    m_progressed();
}

SpeechBoundaryLookup VideoAudio::boundaries() const
{
    const auto near = [this](std::optional<int> (AudioAnalysis::*boundary)(int) const) {
        return [this, boundary](long double press) -> std::optional<long double> {
            if (!m_analysis)
                return std::nullopt;
            const std::optional<int> ms = (m_analysis.get()->*boundary)(int(std::llround(press * 1000)));
            return ms ? std::optional<long double>(*ms / 1000.0L) : std::nullopt;
        };
    };
    return {near(&AudioAnalysis::speechStartNear), near(&AudioAnalysis::speechEndNear)};
}

void VideoAudio::look()
{
    if (!m_analysis) {
        m_look->stop();
        return;
    }
    const bool ended = !m_analysis->running();
    m_progressed();
    if (!ended || (m_shots && m_shots->running()))
        return;
    m_look->stop();
    if (const QString reason = m_analysis->reason(); !reason.isEmpty() && !m_told)
        tell(reason);
}

void VideoAudio::tell(const QString& notice)
{
    m_told = !notice.isEmpty();
    if (m_told)
        qCInfo(LogAudio).noquote() << notice;
    m_notice(notice);
}
