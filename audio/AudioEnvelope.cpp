/*
 * A thread started by the constructor decodes a video's first audio track, resamples it to mono
 * floats at one fixed rate and feeds them to BandLevels, whose frames it appends under a mutex.
 * Callers copy slices of those frames and search the copies for speech outside the lock. A frame's
 * index is its time, so the first decoded frame's stamp fixes the offset once and later samples
 * simply follow on. Frames are appended before the final state is set, and the running flag falls
 * last.
 */
#include "audio/AudioEnvelope.h"

#include <algorithm>
#include <memory>

#include "audio/FfmpegParts.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

namespace {

struct ResamplerFreer {
    // swr_free nulls the pointer whose address it gets, which here is only the by-value parameter.
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

QString unreadable(const QString& why)
{
    // The message says that the video's audio track cannot be read, with the reason put in for %1.
    return QStringLiteral(u"无法读取此视频的音轨：%1").arg(why);
}

// Decoded audio of any layout, rate and sample format to mono floats at the analysis rate, placed
// on the media clock: the first frame's time stamp decides how much silence goes before it or how
// much of it falls before zero.
class MonoConverter {
public:
    // Takes the input format from a decoded frame, as the decoder really delivers it. Returns a
    // negative FFmpeg error on failure.
    int open(const AVFrame& frame, double startSeconds)
    {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        // Empty, not garbage: copying into a layout first frees what it holds.
        AVChannelLayout input{};
        // Some tracks state only how many channels they have, so the usual layout for that count
        // is assumed, stereo for two.
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&input, frame.ch_layout.nb_channels);
        else if (const int error = av_channel_layout_copy(&input, &frame.ch_layout); error < 0)
            return error;
        SwrContext* resampler = nullptr;
        int error =
            swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_FLT, EnvelopeSampleRate, &input,
                                static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&input);
        // Owned before the error checks, so that a resampler that fails to initialise is still
        // freed.
        m_resampler.reset(resampler);
        if (error >= 0)
            error = swr_init(resampler);
        // At 16000 samples a second, a track starting at 0.25 s gives 4000 samples of silence to
        // add, and one starting at -0.02 s gives -320, samples to drop.
        m_offset = static_cast<long long>(startSeconds * EnvelopeSampleRate);
        return error;
    }
    bool isOpen() const { return m_resampler != nullptr; }

    // Converts one frame, or with none drains the resampler; hands the samples to the levels.
    int convert(const AVFrame* frame, BandLevels& levels, std::vector<EnvelopeFrame>& out)
    {
        const int inCount = frame ? frame->nb_samples : 0;
        // An upper bound that includes samples the resampler still holds; swr_convert reports how
        // many it really wrote.
        const int capacity = swr_get_out_samples(m_resampler.get(), inCount);
        if (capacity < 0)
            return capacity;
        m_samples.resize(size_t(capacity));
        auto* target = reinterpret_cast<uint8_t*>(m_samples.data());
        const int count =
            swr_convert(m_resampler.get(), &target, capacity,
                        frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inCount);
        if (count < 0)
            return count;
        if (m_offset > 0) {
            const std::vector<float> silence(size_t(m_offset), 0.0f);
            levels.add(silence, out);
            m_offset = 0;
        }
        // An early start may take several frames to use up. With an offset of -320 and 200 samples
        // converted, all 200 are dropped and -120 remains; the next 200 lose 120 and pass on 80.
        // At zero nothing is dropped.
        const long long skipped = std::min<long long>(-std::min(m_offset, 0LL), count);
        m_offset += skipped;
        levels.add(std::span<const float>(m_samples).subspan(size_t(skipped), size_t(count - skipped)), out);
        return 0;
    }

private:
    std::unique_ptr<SwrContext, ResamplerFreer> m_resampler;
    std::vector<float> m_samples;
    long long m_offset = 0;  // samples of silence still to put before the track (> 0) or to drop (< 0)
};

}  // namespace

AudioEnvelope::AudioEnvelope(const QString& videoPath)
    : m_path(videoPath), m_thread([this](std::stop_token stop) {
          BecomeBackgroundThread();
          const Outcome outcome = read(stop);
          // Done before finish, so the thread has given its memory back by the time running()
          // turns false.
          ReturnFreedMemory();  // the demuxer's index of an hour is megabytes
          finish(outcome.state, outcome.reason);
      })
{
}

// The thread is the last member and so is destroyed first: it is joined while the mutex and the
// frames it uses still exist.
AudioEnvelope::~AudioEnvelope() = default;

void AudioEnvelope::cancel()
{
    m_thread.request_stop();
}

EnvelopeState AudioEnvelope::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

QString AudioEnvelope::reason() const
{
    std::lock_guard lock(m_mutex);
    return m_reason;
}

// Out-of-range requests are trimmed, never refused: of 500 frames, first 480 with count INT_MAX
// gives the last 20. Clamping the count against what is left also keeps the sum from overflowing.
std::vector<EnvelopeFrame> AudioEnvelope::frames(int first, int count) const
{
    std::lock_guard lock(m_mutex);
    const int size = static_cast<int>(m_frames.size());
    first = std::clamp(first, 0, size);
    const int last = first + std::clamp(count, 0, size - first);
    return {m_frames.begin() + first, m_frames.begin() + last};
}

std::vector<SpeechSegment> AudioEnvelope::speech(int fromMs, int toMs) const
{
    const int first = std::max(0, fromMs - SpeechContextMs) / EnvelopeFrameMs;
    const int last = std::min(INT_MAX / 2, toMs + SpeechContextMs) / EnvelopeFrameMs;
    std::vector<SpeechSegment> speech = FindSpeech(frames(first, last - first), first);
    // The context only helps the judging, so speech lying wholly inside it is dropped. A segment
    // ending exactly at fromMs does not overlap.
    std::erase_if(speech, [&](const SpeechSegment& segment) {
        return segment.endMs <= fromMs || segment.startMs >= toMs;
    });
    return speech;
}

// Serves both starts and ends: the member pointer picks which side of each segment is collected,
// and the nearest to ms is chosen.
std::optional<int> AudioEnvelope::boundaryNear(int ms, int SpeechSegment::*boundary) const
{
    // The state first: once it is final, so is the count of frames read after it.
    const bool reading = state() == EnvelopeState::Reading;
    const int done = framesDone();
    if (done * EnvelopeFrameMs < ms + SnapAfterMs)
        return std::nullopt;
    const int first = std::max(0, (ms - SnapBeforeMs - SpeechContextMs) / EnvelopeFrameMs);
    const int last = std::min(done, (ms + SnapAfterMs + SpeechContextMs) / EnvelopeFrameMs);
    // A stretch cut by the edge of the part looked at has no boundary there.
    const bool cut = boundary == &SpeechSegment::startMs ? first > 0 : reading || last < done;
    // A window starting at frame 120 has its edge at 1200 ms, and a start found there only shows
    // where the window began. At frame 0 the track itself begins, so a start there counts; an end
    // at the last frame counts once reading is over.
    const int edge = (boundary == &SpeechSegment::startMs ? first : last) * EnvelopeFrameMs;
    std::vector<int> boundaries;
    for (const SpeechSegment& segment : FindSpeech(frames(first, last - first), first))
        if (!cut || segment.*boundary != edge)
            boundaries.push_back(segment.*boundary);
    return NearestBoundary(boundaries, ms);
}

std::optional<int> AudioEnvelope::speechStartNear(int ms) const
{
    return boundaryNear(ms, &SpeechSegment::startMs);
}

std::optional<int> AudioEnvelope::speechEndNear(int ms) const
{
    return boundaryNear(ms, &SpeechSegment::endMs);
}

void AudioEnvelope::finish(EnvelopeState state, const QString& reason)
{
    {
        std::lock_guard lock(m_mutex);
        m_state = state;
        m_reason = reason;
    }
    // Cleared after the state is stored, so whoever sees running() false also finds the final
    // state and reason.
    m_running = false;
}

void AudioEnvelope::append(const std::vector<EnvelopeFrame>& frames)
{
    std::lock_guard lock(m_mutex);
    m_frames.insert(m_frames.end(), frames.begin(), frames.end());
    // Set under the same lock as the frames, yet atomic, so framesDone() can be polled without
    // waiting for the lock.
    m_framesDone = static_cast<int>(m_frames.size());
}

// Runs on the reading thread. Whatever the outcome, frames already appended stay readable.
AudioEnvelope::Outcome AudioEnvelope::read(const std::stop_token& stop)
{
    // Allocated by hand so that the interrupt callback is in place before opening, which can
    // itself block.
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return {EnvelopeState::Unreadable, unreadable(errorText(AVERROR(ENOMEM)))};
    opened->interrupt_callback = {StopRequested, const_cast<std::stop_token*>(&stop)};
    // avformat_open_input frees the context when it fails.
    if (const int error = avformat_open_input(&opened, m_path.toUtf8().constData(), nullptr, nullptr);
        error < 0)
        return {stop.stop_requested() ? EnvelopeState::Cancelled : EnvelopeState::Unreadable,
                unreadable(errorText(error))};
    const std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    if (const int error = avformat_find_stream_info(format.get(), nullptr); error < 0)
        return {EnvelopeState::Unreadable, unreadable(errorText(error))};

    // The first audio stream wins; further audio streams are discarded along with the rest.
    const AVStream* track = nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        if (!track && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            track = stream;
        else
            stream->discard = AVDISCARD_ALL;  // the demuxer skips the picture instead of handing it over
    }
    if (!track)
        return {EnvelopeState::NoAudio, QStringLiteral(u"此视频没有音轨，无法分析语音")};

    const AVCodec* decoder = avcodec_find_decoder(track->codecpar->codec_id);
    if (!decoder)
        return {EnvelopeState::Unreadable, unreadable(QStringLiteral(u"没有这种音频格式的解码器"))};
    const std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(decoder));
    if (!codec)
        return {EnvelopeState::Unreadable, unreadable(errorText(AVERROR(ENOMEM)))};
    // Lets the decoder correct a frame's time stamp when it trims samples from it.
    codec->pkt_timebase = track->time_base;
    codec->thread_count = 1;  // one core: the envelope is background work beside the player
    if (int error = avcodec_parameters_to_context(codec.get(), track->codecpar);
        error < 0 || (error = avcodec_open2(codec.get(), decoder, nullptr)) < 0)
        return {EnvelopeState::Unreadable, unreadable(errorText(error))};

    const double timeBase = av_q2d(track->time_base);
    // The container's start is zero on the media clock: a first audio stamp of 1.5 s in a file
    // starting at 1.25 s lies at 0.25 s.
    const double startSeconds =
        format->start_time == AV_NOPTS_VALUE ? 0.0 : double(format->start_time) / AV_TIME_BASE;
    const double seconds = track->duration != AV_NOPTS_VALUE    ? track->duration * timeBase
                           : format->duration != AV_NOPTS_VALUE ? double(format->duration) / AV_TIME_BASE
                                                                : 0.0;
    m_durationMs = static_cast<int>(std::clamp(seconds * 1000, 0.0, double(INT_MAX / 2)));
    {
        std::lock_guard lock(m_mutex);
        // An hour reserves 360100 frames, which spares readers long waits while a growing vector
        // is copied under the lock. With the duration unknown it simply grows.
        m_frames.reserve(size_t(m_durationMs / EnvelopeFrameMs + 100));
    }

    MonoConverter converter;
    BandLevels levels;
    std::vector<EnvelopeFrame> made;
    bool decodedAny = false;
    int failure = 0;

    // Hands each of the decoder's frames on; false when one cannot be converted.
    const auto take = [&](const AVFrame& frame) {
        // Only the first frame's stamp is used; one without a stamp is taken to start at zero.
        if (!converter.isOpen()) {
            const int64_t stamp = frame.best_effort_timestamp;
            const double at = stamp == AV_NOPTS_VALUE ? 0.0 : stamp * timeBase - startSeconds;
            failure = converter.open(frame, at);
        }
        if (failure >= 0)
            failure = converter.convert(&frame, levels, made);
        if (failure < 0)
            return false;
        decodedAny = true;
        append(made);
        made.clear();
        return true;
    };
    const bool whole = DecodeTrack(
        format.get(), track->index, codec.get(), [&] { return !stop.stop_requested(); }, take);
    // Asked before the result is looked at: a stop that interrupts a blocked read looks like the
    // end of the track, and DecodeTrack may then return true.
    if (stop.stop_requested())
        return {EnvelopeState::Cancelled, {}};
    // With no conversion error noted, what is left is that the packet or frame could not be
    // allocated.
    if (!whole)
        return {EnvelopeState::Unreadable, unreadable(errorText(failure < 0 ? failure : AVERROR(ENOMEM)))};
    // The resampler holds back a few samples for its filter; this gets the tail out. If no frame
    // was decoded there is no resampler to drain.
    if (converter.isOpen() && (failure = converter.convert(nullptr, levels, made)) < 0)
        return {EnvelopeState::Unreadable, unreadable(errorText(failure))};
    append(made);
    if (!decodedAny)
        return {EnvelopeState::Unreadable, unreadable(QStringLiteral(u"音轨中没有可解码的声音"))};
    return {EnvelopeState::Complete, {}};
}
