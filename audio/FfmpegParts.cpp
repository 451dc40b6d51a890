/*
 * Gives the reading threads a shared decode loop, a stop check that FFmpeg can poll during
 * blocking reads, and ways to lower their priority and return heap memory. The priority calls act
 * only on Linux, the memory call only with glibc.
 */
#include "audio/FfmpegParts.h"

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

bool DecodeTrack(AVFormatContext* format, int index, AVCodecContext* codec,
                 const std::function<bool()>& keepGoing, const std::function<bool(const AVFrame&)>& take)
{
    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame)
        return false;
    for (bool more = true; more;) {
        if (!keepGoing())
            return false;
        more = av_read_frame(format, packet.get()) >= 0;
        if (more && packet->stream_index != index) {
            av_packet_unref(packet.get());
            continue;
        }
        // A null packet starts the draining. Because all waiting frames are received after each
        // send, the decoder is ready for the next packet.
        avcodec_send_packet(codec, more ? packet.get() : nullptr);
        av_packet_unref(packet.get());
        while (avcodec_receive_frame(codec, frame.get()) >= 0) {
            const bool taken = take(*frame);
            av_frame_unref(frame.get());
            if (!taken)
                return false;
        }
    }
    return true;
}

int StopRequested(void* stop)
{
    return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

void BecomeBackgroundThread()
{
#ifdef __linux__
    constexpr int BackgroundNice = 10;
    // Given a thread id, Linux changes the niceness of that thread alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), BackgroundNice);
#endif
}

void BecomeIdleThread()
{
    // Niced first, so that this remains if idle scheduling is refused.
    BecomeBackgroundThread();
#ifdef __linux__
    const sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
#endif
}

void ReturnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
