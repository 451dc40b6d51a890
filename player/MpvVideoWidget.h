#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <atomic>

struct mpv_render_context;
class MpvPlayer;

// Shows the player's video through mpv's software render API: mpv draws each frame into
// an image of the picture's size fitted into the widget, which an ordinary paint event puts
// on screen, centred on black. The image holding no bars, what mpv draws over the whole
// image (the subtitle overlays) lands on the picture, as a subtitle track's text would. No OpenGL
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
    // Makes the image the size of the picture fitted into the widget (the whole widget while unknown).
    void fitFrame();

    QPointer<MpvPlayer> m_player;
    mpv_render_context* m_render = nullptr;
    QImage m_frame;
    QRect m_frameRect;  // where the image goes in the widget
    std::atomic_bool m_renderQueued = false;
};
