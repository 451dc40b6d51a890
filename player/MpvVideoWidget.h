#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <atomic>

struct mpv_render_context;
class MpvPlayer;

// Shows the player's video through mpv's software render API: mpv draws each frame into
// an image of the widget's size, which an ordinary paint event puts on screen. No OpenGL
// is involved, so the window's other widgets repaint cheaply while the video plays.
// The widget attaches itself to the player, so setPositionRect() moves it and release()
// frees its render context before mpv goes. Create it before the first file is opened,
// or mpv has nowhere to send frames and plays sound only.
class MpvVideoWidget : public QWidget {
    Q_OBJECT

public:
    explicit MpvVideoWidget(MpvPlayer& player, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    // Frees the render context; the widget shows black afterwards. Safe to repeat.
    void freeRenderContext();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Draws the current frame into the image; with `onlyNew`, only when mpv has a new one.
    void render(bool onlyNew);

    QPointer<MpvPlayer> m_player;
    mpv_render_context* m_render = nullptr;
    QImage m_frame;
    std::atomic_bool m_renderQueued = false;
};
