/*
 * Finds hard cuts by shrinking each decoded picture to a small grey thumbnail and comparing
 * neighbours. The reader's thread first tries a cache file and otherwise decodes the video,
 * passing every thumbnail to ShotDetector, which answers a few frames late because it needs to see
 * what follows. Cuts are added to a list under a mutex, in the order found, and other threads copy
 * ranges from it. Only a reading that was not stopped and decoded something is written to the
 * cache.
 */
#include "audio/ShotChanges.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "audio/FfmpegParts.h"
#include "audio/SharedColourPictures.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

// A cut changes the scaled-down picture by at least this much on average (of 255), and by this many
// times what the frames around it change.
constexpr double MinCutChange = 20;
constexpr double CutRatio = 3;
constexpr std::size_t ChangesBefore = 4;
const QByteArray CacheHeader = "cuewright shot changes 1";

// The mean absolute difference per pixel, from 0 for equal pictures to 255 for black against
// white.
double difference(const ShotThumb& a, const ShotThumb& b)
{
    long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return double(sum) / double(a.size());
}

struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

}  // namespace

// Keeps a sliding window: the frame before, the judged frame, then LookAhead frames after it. The
// answer therefore concerns an earlier frame than the one passed in, and nothing is judged until
// the window is full.
std::optional<long long> ShotDetector::add(long long ms, const ShotThumb& thumb)
{
    const double change = m_frames.empty() ? 0 : difference(m_frames.back().thumb, thumb);
    m_frames.push_back({ms, thumb, change});
    if (m_frames.size() < 2 + LookAhead)
        return std::nullopt;
    const Frame& before = m_frames[0];
    const Frame& judged = m_frames[1];
    const double recent = m_before.empty() ? 0 : *std::max_element(m_before.begin(), m_before.end());
    // A change of 45 is a cut if its neighbours change by at most 15: it reaches 20 and three
    // times 15. A neighbour at 16 would ask for 48. If a later frame then differs from the picture
    // before by only 10, 30 is less than 45 and it was a flash.
    bool cut =
        judged.change >= MinCutChange && judged.change >= CutRatio * std::max(recent, m_frames[2].change);
    // A picture from before that comes back within the look-ahead was a flash, not a new shot.
    for (std::size_t k = 3; cut && k < m_frames.size(); ++k)
        cut = difference(before.thumb, m_frames[k].thumb) * CutRatio >= judged.change;
    // Copied out because judged refers into the queue, whose front is about to be popped.
    const long long judgedMs = judged.ms;
    // A cut's own change is remembered too: after one of 45, the next four frames need at least
    // 135 to count as another.
    m_before.push_back(judged.change);
    if (m_before.size() > ChangesBefore)
        m_before.pop_front();
    m_frames.pop_front();
    return cut ? std::optional<long long>(judgedMs) : std::nullopt;
}

// Size and modification time are part of the key, so a changed video gets another file name and
// its old entry is no longer found. Hashing gives a name of fixed length without path separators.
QString ShotCachePath(const QString& cacheDir, const QString& videoPath)
{
    const QFileInfo video(videoPath);
    const QByteArray key = video.absoluteFilePath().toUtf8() + '\n' + QByteArray::number(video.size()) +
                           '\n' + QByteArray::number(video.lastModified().toMSecsSinceEpoch());
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QDir(cacheDir).filePath(QStringLiteral("shots-%1.txt").arg(QString::fromLatin1(hash)));
}

// Expects the header, the frame rate, then one time a line, each line ended by a newline. Anything
// that does not parse makes the whole file count as absent, and the video is decoded again.
std::optional<CachedShots> ReadShotCache(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The closing newline leaves an empty last part, which proves the final line is whole. A video
    // without cuts has exactly three parts; the loop below stops short of the empty one.
    if (lines.size() < 3 || lines[0] != CacheHeader || !lines.back().isEmpty())
        return std::nullopt;  // another version's, or cut short
    CachedShots cached;
    bool ok = false;
    cached.frameRate = lines[1].toDouble(&ok);
    // Written this way round so that NaN is refused as well.
    if (!ok || !(cached.frameRate > 0))
        return std::nullopt;
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        cached.shots.push_back(lines[i].toLongLong(&ok));
        if (!ok)
            return std::nullopt;
    }
    return cached;
}

void WriteShotCache(const QString& path, const CachedShots& shots)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at commit, so a reader never meets
    // a half-written cache. Failures are silent, as they cost only another decoding.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray text = CacheHeader + '\n' + QByteArray::number(shots.frameRate, 'g', 12) + '\n';
    for (const long long ms : shots.shots)
        text += QByteArray::number(ms) + '\n';
    file.write(text);
    file.commit();
}

ShotReader::ShotReader(const QString& videoPath, const QString& cacheDir, ShotReading reading)
    : m_path(videoPath),
      m_cachePath(ShotCachePath(cacheDir, videoPath)),
      m_thread([this, reading](std::stop_token stop) {
          if (reading == ShotReading::Background)
              BecomeIdleThread();  // the player and the GUI thread first, even where it waits for them
          const ShotState outcome = read(stop);
          ReturnFreedMemory();  // the decoder's pictures
          {
              std::lock_guard lock(m_mutex);
              m_state = outcome;
          }
          // Last, so that whoever sees the reading ended finds the final state already stored.
          m_running = false;
      })
{
}

ShotReader::~ShotReader() = default;

ShotState ShotReader::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

// Both ends are inclusive. The binary searches rely on the list being in ascending order and on
// fromMs not exceeding toMs.
std::vector<long long> ShotReader::shotChanges(long long fromMs, long long toMs) const
{
    std::lock_guard lock(m_mutex);
    return {std::lower_bound(m_shots.begin(), m_shots.end(), fromMs),
            std::upper_bound(m_shots.begin(), m_shots.end(), toMs)};
}

void ShotReader::found(long long ms)
{
    std::lock_guard lock(m_mutex);
    m_shots.push_back(ms);
    m_shotCount = int(m_shots.size());
}

ShotState ShotReader::read(const std::stop_token& stop)
{
    // A hit fills in the rate and all the cuts at once and never opens the video.
    if (const std::optional<CachedShots> cached = ReadShotCache(m_cachePath)) {
        m_frameRate = cached->frameRate;
        std::lock_guard lock(m_mutex);
        m_shots = cached->shots;
        m_shotCount = int(m_shots.size());
        return ShotState::Complete;
    }
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return ShotState::Unreadable;
    opened->interrupt_callback = {StopRequested, const_cast<std::stop_token*>(&stop)};
    if (avformat_open_input(&opened, m_path.toUtf8().constData(), nullptr, nullptr) < 0)
        return stop.stop_requested() ? ShotState::Cancelled : ShotState::Unreadable;
    const std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return ShotState::Unreadable;
    const AVCodec* decoder = nullptr;
    // Lets FFmpeg choose the main picture stream and its decoder. A stream without a decoder also
    // gives a negative index, but another error, and so ends as Unreadable rather than NoVideo.
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index == AVERROR_STREAM_NOT_FOUND)
        return ShotState::NoVideo;
    if (index < 0 || !decoder)
        return ShotState::Unreadable;
    AVStream* track = format->streams[index];
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != index)
            format->streams[i]->discard = AVDISCARD_ALL;
    SharedColourPictures pictures;  // before the codec, which it must outlive
    const std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), track->codecpar) < 0)
        return ShotState::Unreadable;
    codec->pkt_timebase = track->time_base;
    // One decoding thread, which the shared colour needs: a second one doubles the pictures held (45 MB
    // against 35 MB for 1080p) and, niced beside the player, gained nothing in an hour's run.
    codec->thread_count = 1;
    // Rules out both frame and slice threading.
    codec->thread_type = 0;
    pictures.install(codec.get());
    // The picture is compared at 64 × 36: the deblocking filter's work would not show there.
    codec->skip_loop_filter = AVDISCARD_ALL;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return ShotState::Unreadable;

    const double rate = av_q2d(av_guess_frame_rate(format.get(), track, nullptr));
    // An unknown rate becomes 0, and so would NaN, since it fails the comparison.
    m_frameRate = rate > 0 ? rate : 0;
    const double timeBase = av_q2d(track->time_base);
    // The same zero as the audio envelope uses, so cuts and speech times can be compared directly.
    const double startSeconds =
        format->start_time == AV_NOPTS_VALUE ? 0.0 : double(format->start_time) / AV_TIME_BASE;
    if (format->duration != AV_NOPTS_VALUE)
        m_durationMs =
            int(std::clamp(double(format->duration) / AV_TIME_BASE * 1000, 0.0, double(INT_MAX / 2)));

    std::unique_ptr<SwsContext, ScalerFreer> scaler;
    ShotDetector detector;
    ShotThumb thumb{};
    bool decodedAny = false;
    const auto take = [&](const AVFrame& frame) {
        // The call takes over the old scaler, returning it if size and format are unchanged and
        // otherwise freeing it and making a new one. Hence release(): keeping ownership here would
        // free it twice.
        scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                          AVPixelFormat(frame.format), ShotThumbWidth, ShotThumbHeight,
                                          AV_PIX_FMT_GRAY8, SWS_AREA, nullptr, nullptr, nullptr));
        if (!scaler)
            return false;
        uint8_t* target[4] = {thumb.data(), nullptr, nullptr, nullptr};
        // Grey has a single plane, and its rows are packed without padding to match the thumbnail
        // array.
        const int stride[4] = {ShotThumbWidth, 0, 0, 0};
        sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, target, stride);
        const int64_t stamp = frame.best_effort_timestamp;
        const double at = stamp == AV_NOPTS_VALUE ? 0.0 : double(stamp) * timeBase - startSeconds;
        // Rounded to the nearest: 33.37 ms becomes 33. Times before zero stay negative for the
        // detector, while the progress shown is clamped.
        const long long ms = std::llround(at * 1000);
        m_doneMs = int(std::clamp<long long>(ms, 0, INT_MAX / 2));
        if (const std::optional<long long> cut = detector.add(ms, thumb))
            found(*cut);
        decodedAny = true;
        return true;
    };
    const bool whole = DecodeTrack(
        format.get(), index, codec.get(), [&] { return !stop.stop_requested(); }, take);
    // Comes before the cache is written: an interrupted read can look like the end of the video,
    // and a partial list must not be stored as the whole.
    if (stop.stop_requested())
        return ShotState::Cancelled;
    if (!whole || !decodedAny)
        return ShotState::Unreadable;
    // shotChanges() takes the mutex itself, so it must not be held here.
    WriteShotCache(m_cachePath, {m_frameRate, shotChanges()});
    return ShotState::Complete;
}
