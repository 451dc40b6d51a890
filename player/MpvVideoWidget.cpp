#include "player/MpvVideoWidget.h"

#include <mpv/render_gl.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <utility>

#include "player/MpvPlayer.h"

namespace {

void* procAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

}  // namespace

MpvVideoWidget::MpvVideoWidget(MpvPlayer& player, QWidget* parent) : QOpenGLWidget(parent), m_player(&player)
{
    player.attachVideoWidget(this);
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_render)
            mpv_render_context_report_swap(m_render);
    });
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
    makeCurrent();
    mpv_render_context_free(std::exchange(m_render, nullptr));
    doneCurrent();
}

void MpvVideoWidget::initializeGL()
{
    if (!m_player || !m_player->handle() || m_render)
        return;
    mpv_opengl_init_params gl{procAddress, nullptr};
    // Rendering must never wait for a frame's display time on the GUI thread; and no
    // ADVANCED_CONTROL, which can stall mpv's core on this thread.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int error = mpv_render_context_create(&m_render, m_player->handle(), params); error < 0) {
        m_render = nullptr;
        qWarning("mpv render context: %s", mpv_error_string(error));
        return;
    }
    // Qt drops this GL context when the widget changes windows; mpv's state goes with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvVideoWidget::freeRenderContext,
            Qt::DirectConnection);
    // Called on mpv's threads: only ask for a repaint on ours.
    mpv_render_context_set_update_callback(
        m_render,
        [](void* self) {
            auto* widget = static_cast<MpvVideoWidget*>(self);
            QMetaObject::invokeMethod(widget, qOverload<>(&QWidget::update), Qt::QueuedConnection);
        },
        this);
}

void MpvVideoWidget::paintGL()
{
    if (!m_render) {
        // Black, not the last frame, once there is nothing to render from.
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * ratio),
                       static_cast<int>(height() * ratio), 0};
    int flipY = 1;
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
}
