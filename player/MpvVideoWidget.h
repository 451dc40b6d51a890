#pragma once

#include <QOpenGLWidget>
#include <QPointer>

struct mpv_render_context;
class MpvPlayer;

// Shows the player's video through mpv's OpenGL render API. The player must exist
// before this widget is shown (initializeGL creates the render context) and before
// the first file is opened, or mpv has nowhere to send frames and plays sound only.
// The widget attaches itself to the player, so setPositionRect() moves it and
// release() frees its render context before mpv goes.
class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    MpvVideoWidget(MpvPlayer& player, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    // Frees the render context with this widget's GL context current; safe to repeat.
    void freeRenderContext();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    QPointer<MpvPlayer> m_player;
    mpv_render_context* m_render = nullptr;
};
