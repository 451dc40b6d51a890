#include "audio/SharedColourPictures.h"

#include <cstddef>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace {

// What FFmpeg's own pictures leave after each plane: the widest alignment its SIMD code asks for, and
// the 16 bytes some of it reads past the end.
constexpr std::size_t Alignment = 64;
constexpr std::size_t Slack = 16 + Alignment - 1;

std::size_t alignedUp(std::size_t size)
{
    return (size + Alignment - 1) / Alignment * Alignment;
}

// Three planes, the first the luma.
bool planarYuv(int format)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(format));
    constexpr unsigned notYuv = AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL |
                                AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_ALPHA;
    return desc && (desc->flags & AV_PIX_FMT_FLAG_PLANAR) && !(desc->flags & notYuv) &&
           desc->nb_components == 3 && desc->comp[0].plane == 0 && desc->comp[1].plane == 1 &&
           desc->comp[2].plane == 2;
}

}  // namespace

SharedColourPictures::~SharedColourPictures()
{
    release();
}

void SharedColourPictures::install(AVCodecContext* codec)
{
    codec->opaque = this;
    codec->get_buffer2 = getBuffer;
}

void SharedColourPictures::release()
{
    // Pictures still out keep what they use: the pool goes with its last buffer.
    av_buffer_pool_uninit(&m_luma);
    av_buffer_unref(&m_colour);
    m_width = m_height = 0;
    m_format = AV_PIX_FMT_NONE;
}

bool SharedColourPictures::reshape(AVCodecContext* codec, const AVFrame& frame)
{
    release();
    // The planes as FFmpeg's own pictures would have them: the dimensions the decoder works in, and
    // lines widened until each plane's is aligned as it asks.
    int width = frame.width, height = frame.height;
    int alignment[AV_NUM_DATA_POINTERS];
    avcodec_align_dimensions2(codec, &width, &height, alignment);
    for (;;) {
        if (av_image_fill_linesizes(m_linesize, AVPixelFormat(frame.format), width) < 0)
            return false;
        bool aligned = true;
        for (int i = 0; i < 4; ++i)
            aligned = aligned && m_linesize[i] % alignment[i] == 0;
        if (aligned)
            break;
        width += width & ~(width - 1);  // doubles the largest power of two that divides it
    }
    const ptrdiff_t linesizes[4] = {m_linesize[0], m_linesize[1], m_linesize[2], m_linesize[3]};
    std::size_t sizes[4];
    if (av_image_fill_plane_sizes(sizes, AVPixelFormat(frame.format), height, linesizes) < 0)
        return false;
    m_secondColour = alignedUp(sizes[1] + Slack);
    m_luma = av_buffer_pool_init(sizes[0] + Slack, av_buffer_allocz);
    m_colour = av_buffer_allocz(m_secondColour + sizes[2] + Slack);
    if (!m_luma || !m_colour) {
        release();
        return false;
    }
    m_width = frame.width;
    m_height = frame.height;
    m_format = frame.format;
    return true;
}

int SharedColourPictures::getBuffer(AVCodecContext* codec, AVFrame* frame, int flags)
{
    auto* self = static_cast<SharedColourPictures*>(codec->opaque);
    if (!(codec->codec->capabilities & AV_CODEC_CAP_DR1) || !planarYuv(frame->format))
        return avcodec_default_get_buffer2(codec, frame, flags);
    if ((frame->width != self->m_width || frame->height != self->m_height ||
         frame->format != self->m_format) &&
        !self->reshape(codec, *frame))
        return AVERROR(ENOMEM);
    frame->buf[0] = av_buffer_pool_get(self->m_luma);
    frame->buf[1] = av_buffer_ref(self->m_colour);
    if (!frame->buf[0] || !frame->buf[1]) {
        av_buffer_unref(&frame->buf[0]);
        av_buffer_unref(&frame->buf[1]);
        return AVERROR(ENOMEM);
    }
    frame->data[0] = frame->buf[0]->data;
    frame->data[1] = frame->buf[1]->data;
    frame->data[2] = frame->buf[1]->data + self->m_secondColour;
    for (int i = 0; i < 3; ++i)
        frame->linesize[i] = self->m_linesize[i];
    frame->extended_data = frame->data;
    return 0;
}
