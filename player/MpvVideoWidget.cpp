/*
 * Moves video frames from mpv to the screen across two threads. mpv's update callback or a change
 * of fit sets a flag under m_lock and wakes the render thread, which draws into its own image,
 * swaps it with m_shown and queues a repaint for the GUI thread. Flags, target size and m_shown
 * are shared under m_lock, while m_frameRect belongs to the GUI thread. The render context must
 * outlive the render thread, so the thread is joined before the context is freed.
 */
#include "player/MpvVideoWidget.h"

#include <QPainter>
#include <QSysInfo>
#include <utility>

#include "common/HandOver.h"
#include "player/MpvPlayer.h"

namespace {

// Format_RGB32 is what Qt's backing stores hold on X11 and Windows, so painting the frame copies
// it as it is; mpv's name for the same bytes depends on the machine's byte order.
constexpr QImage::Format FrameFormat = QImage::Format_RGB32;
// Each pixel is the number 0xffRRGGBB, which lies in memory as B, G, R, ff on a little-endian
// machine and as ff, R, G, B on a big-endian one.
constexpr const char* MpvFrameFormat = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "bgr0" : "0rgb";

}  // namespace

MpvVideoWidget::MpvVideoWidget(MpvPlayer& player, QWidget* parent) : QWidget(parent), m_player(&player)
{
    // Qt then no longer clears the background, so paintEvent() has to cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    player.attachVideoWidget(this);
    connect(&player, &MpvPlayer::videoSizeChanged, this, &MpvVideoWidget::fitFrame);
    if (player.handle())
        createRenderContext();
}

void MpvVideoWidget::createRenderContext()
{
    if (m_render || !m_player || !m_player->handle())
        return;
    m_mpv = &m_player->library();
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int error = m_mpv->mpv_render_context_create(&m_render, m_player->handle(), params);
        error < 0) {
        // Null tells freeRenderContext() that there is no thread to join, and lets a later call
        // try again.
        m_render = nullptr;
        qWarning("mpv render context: %s", m_mpv->mpv_error_string(error));
        return;
    }
    {
        const std::lock_guard lock(m_lock);
        // Still true after an earlier freeRenderContext(), it would end the new thread at once.
        m_quit = false;
    }
    m_renderer = std::thread(&MpvVideoWidget::renderFrames, this);
    // Called on mpv's threads: only wake the render thread.
    m_mpv->mpv_render_context_set_update_callback(
        m_render,
        [](void* self) {
            auto* widget = static_cast<MpvVideoWidget*>(self);
            {
                const std::lock_guard lock(widget->m_lock);
                widget->m_newFrame = true;
            }
            widget->m_wake.notify_one();
        },
        this);
}

MpvVideoWidget::~MpvVideoWidget()
{
    freeRenderContext();
    if (m_player)
        m_player->attachVideoWidget(nullptr);
}

void MpvVideoWidget::freeRenderContext()
{
    if (!m_render)
        return;
    {
        const std::lock_guard lock(m_lock);
        m_quit = true;
    }
    m_wake.notify_one();
    // Joined without holding m_lock, which the thread needs in order to see m_quit.
    m_renderer.join();
    m_mpv->mpv_render_context_free(std::exchange(m_render, nullptr));
    {
        const std::lock_guard lock(m_lock);
        m_shown = QImage();
    }
    update();
}

void MpvVideoWidget::renderFrames()
{
    QImage image;
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_newFrame || m_redraw; });
        if (m_quit)
            return;
        // Both flags are cleared before the lock is let go, so one set during the drawing brings
        // another round.
        const bool redraw = std::exchange(m_redraw, false);
        m_newFrame = false;
        const QSize pixels = m_pixels;
        const qreal pixelRatio = m_pixelRatio;
        lock.unlock();
        const bool newFrame = m_mpv->mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME;
        if (!pixels.isEmpty() && (newFrame || redraw)) {
            // After a swap this is an older frame, perhaps of another size; at first it is null.
            if (image.size() != pixels) {
                image = QImage(pixels, FrameFormat);
                image.fill(Qt::black);
            }
            image.setDevicePixelRatio(pixelRatio);
            draw(image);
            lock.lock();
            std::swap(image, m_shown);
            lock.unlock();
            // At most one repaint waits in the GUI thread's queue, however many frames finish
            // meanwhile; it shows the latest.
            if (!m_repaintQueued.exchange(true)) {
                HandOver(&m_repaintQueued);
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        TakeOver(&m_repaintQueued);
                        m_repaintQueued = false;
                        update(m_frameRect);
                    },
                    Qt::QueuedConnection);
            }
        }
        lock.lock();
    }
}

void MpvVideoWidget::draw(QImage& image)
{
    int size[2] = {image.width(), image.height()};
    size_t stride = static_cast<size_t>(image.bytesPerLine());
    // Rendering must never wait for a frame's display time: the frame shows as soon as it is drawn.
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(MpvFrameFormat)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        // Copies the pixels first only if the GUI thread still paints from them.
        {MPV_RENDER_PARAM_SW_POINTER, image.bits()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_mpv->mpv_render_context_render(m_render, params);
}

void MpvVideoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitFrame();
}

void MpvVideoWidget::fitFrame()
{
    m_frameRect = rect();
    if (const MpvPlayer::VideoSize video = m_player ? m_player->videoSize() : MpvPlayer::VideoSize{};
        !video.shown.isEmpty()) {
        // As mpv fits a picture into its window, in its arithmetic, so it lands where mpv alone would put it.
        int w = width();
        int h = int(float(w) / float(video.shown.width()) * float(video.shown.height()));
        // A 1600x600 widget with a 1280x720 video gives h = 900, too tall, so w becomes 1066 and
        // the picture starts at x = 267. At 1000x563 with 1920x1080, h = 562 fits but is below
        // 1080; otherW is 1000, so h becomes 563 and no row is left over.
        if (h > height() || h < video.decoded.height()) {
            const int otherW =
                int(float(height()) / float(video.shown.height()) * float(video.shown.width()));
            if (otherW <= width()) {
                w = otherW;
                h = height();
            }
        }
        m_frameRect = QRect((width() - w) / 2, (height() - h) / 2, w, h);
    }
    {
        const std::lock_guard lock(m_lock);
        // At least one pixel each way, so a null m_shown, whose size is 0x0, never matches in
        // paintEvent().
        m_pixels = (m_frameRect.size() * devicePixelRatioF()).expandedTo(QSize(1, 1));
        m_pixelRatio = devicePixelRatioF();
        m_redraw = true;
    }
    m_wake.notify_one();
    update();
}

void MpvVideoWidget::paintEvent(QPaintEvent*)
{
    QImage frame;
    QSize pixels;
    {
        const std::lock_guard lock(m_lock);
        // Shares the pixels rather than copying them, so the lock is held only briefly.
        frame = m_shown;
        pixels = m_pixels;
    }
    // Until a frame of the picture's present size is drawn, the widget is black.
    const QRect picture = frame.size() == pixels ? m_frameRect : QRect();
    QPainter painter(this);
    for (const QRect& bar : QRegion(rect()).subtracted(picture))
        painter.fillRect(bar, Qt::black);
    if (!picture.isEmpty())
        painter.drawImage(picture.topLeft(), frame);
}
