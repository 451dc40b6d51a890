#pragma once

#include <cstddef>

extern "C" {
#include <libavcodec/avcodec.h>
}

// Pictures for a decoder whose colour is never looked at: each picture gets a luma plane of its own and
// all share one buffer for their colour planes, so a 1080p picture held for reference costs 2.1 MB
// instead of 3.1. The decoders of planar YUV build the luma from luma alone, so what the shared colour
// holds never reaches it. Other formats, and decoders that take no buffers of ours, get FFmpeg's own
// pictures. The codec must decode on one thread (each picture writes the shared colour in turn), and
// this must outlive it.
class SharedColourPictures {
public:
    SharedColourPictures() = default;
    ~SharedColourPictures();
    SharedColourPictures(const SharedColourPictures&) = delete;
    SharedColourPictures& operator=(const SharedColourPictures&) = delete;

    // Before avcodec_open2.
    void install(AVCodecContext* codec);

private:
    static int getBuffer(AVCodecContext* codec, AVFrame* frame, int flags);
    // Sizes the planes for this frame's format and dimensions; false if FFmpeg cannot say them.
    bool reshape(AVCodecContext* codec, const AVFrame& frame);
    void release();

    AVBufferPool* m_luma = nullptr;
    AVBufferRef* m_colour = nullptr;
    int m_width = 0, m_height = 0, m_format = AV_PIX_FMT_NONE;
    int m_linesize[4] = {};
    std::size_t m_secondColour = 0;  // where the second colour plane starts in m_colour
};
