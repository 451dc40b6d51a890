#pragma once

#include <functional>
#include <stop_token>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// What the module's reading threads share: FFmpeg's objects freed as they leave scope, a blocking read
// that ends once the owner asks the thread to stop, and the thread's standing as background work.
struct FormatCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// Decodes the track at index to its end: each of its packets, then the end of the stream (so that the
// decoder gives up the frames it holds), handing every frame to take before it is let go. A damaged
// packet is skipped, as a player would, and a read error (a cut-off file) ends the track where it
// breaks. Ends early where keepGoing, asked before each packet, or take returns false; returns whether
// it got to the end.
bool DecodeTrack(AVFormatContext* format, int index, AVCodecContext* codec,
                 const std::function<bool()>& keepGoing, const std::function<bool(const AVFrame&)>& take);

// For AVFormatContext::interrupt_callback, with the thread's stop token as its opaque.
int StopRequested(void* stop);

// Background work: where it shares a core with the GUI thread or the player, they go first. Niced, not
// idle-scheduled, so a busy machine still lets it finish.
void BecomeBackgroundThread();
// Work that takes only the time nobody else wants: idle-scheduled, so the GUI thread and the player
// have the core back the moment they wake, where niced work holds them up a while. Where its cores have
// no time to spare it all but stops (beside four busy loops on two cores the test corpus took 21 s
// instead of 0.6). Niced where the system refuses.
void BecomeIdleThread();
// What the thread freed (a demuxer's index, a decoder's pictures) goes back to the system, which glibc
// keeps in the thread's own malloc arena unless asked.
void ReturnFreedMemory();
