#include "player/MpvVideoWidget.h"

#include <mpv/render.h>

#include <QPainter>
#include <utility>

#include "player/MpvPlayer.h"

MpvVideoWidget::MpvVideoWidget(MpvPlayer& player, QWidget* parent) : QWidget(parent), m_player(&player)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    player.attachVideoWidget(this);
    connect(&player, &MpvPlayer::videoSizeChanged, this, &MpvVideoWidget::fitFrame);
    if (!player.handle())
        return;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int error = mpv_render_context_create(&m_render, player.handle(), params); error < 0) {
        m_render = nullptr;
        qWarning("mpv render context: %s", mpv_error_string(error));
        return;
    }
    // Called on mpv's threads: only queue a render on ours, and only one at a time.
    mpv_render_context_set_update_callback(
        m_render,
        [](void* self) {
            auto* widget = static_cast<MpvVideoWidget*>(self);
            if (!widget->m_renderQueued.exchange(true))
                QMetaObject::invokeMethod(
                    widget, [widget] { widget->render(true); }, Qt::QueuedConnection);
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
    mpv_render_context_free(std::exchange(m_render, nullptr));
    m_frame.fill(Qt::black);
    update();
}

void MpvVideoWidget::render(bool onlyNew)
{
    m_renderQueued = false;
    if (!m_render || m_frame.isNull())
        return;
    if (onlyNew && !(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
        return;
    int size[2] = {m_frame.width(), m_frame.height()};
    size_t stride = static_cast<size_t>(m_frame.bytesPerLine());
    // Rendering must never wait for a frame's display time on the GUI thread.
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},  // the byte order of Format_RGBX8888
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    update();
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
    const QSize pixels = m_frameRect.size() * devicePixelRatioF();
    m_frame = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGBX8888);
    m_frame.setDevicePixelRatio(devicePixelRatioF());
    m_frame.fill(Qt::black);
    update();
    render(false);
}

void MpvVideoWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRegion bars = QRegion(rect()).subtracted(m_frameRect);
    for (const QRect& bar : bars)
        painter.fillRect(bar, Qt::black);
    painter.drawImage(m_frameRect.topLeft(), m_frame);
}
