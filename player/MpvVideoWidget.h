#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct mpv_render_context;
struct MpvLibrary;
class MpvPlayer;

// Shows the player's video through mpv's software render API: a render thread of the widget has
// mpv draw each frame into an image of the picture's size fitted into the widget, and the GUI
// thread only puts the finished image on screen, centred on black, so key events never wait for a
// frame being drawn. The image holding no bars, what mpv draws over the whole image (the subtitle
// overlays) lands on the picture, as a subtitle track's text would. No OpenGL is involved, so the
// window's other widgets repaint cheaply while the video plays.
// The widget attaches itself to the player, so setPositionRect() moves it, the player gives it
// its render context when mpv starts, and release() frees that before mpv goes. Create it before
// the first file is opened, or mpv has nowhere to send frames and plays sound only.
class MpvVideoWidget : public QWidget {
    Q_OBJECT

public:
    explicit MpvVideoWidget(MpvPlayer& player, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    // For MpvPlayer, once mpv has started: makes the render context and starts the render thread.
    void createRenderContext();
    // Stops the render thread and frees the render context; the widget shows black afterwards.
    // Safe to repeat.
    void freeRenderContext();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The render thread: every mpv_render_* call after the context's creation, until told to quit.
    void renderFrames();
    void draw(QImage& image);
    // Fits the picture into the widget (the whole widget while its size is unknown) and has the
    // frame drawn afresh at that size.
    void fitFrame();

    QPointer<MpvPlayer> m_player;
    const MpvLibrary* m_mpv = nullptr;  // set with the render context
    mpv_render_context* m_render = nullptr;
    QRect m_frameRect;  // where the image goes in the widget
    std::atomic_bool m_repaintQueued = false;

    // Shared with the render thread.
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_newFrame = false;  // mpv has something new to draw
    bool m_redraw = false;    // the picture's size changed: draw even without a new frame
    bool m_quit = false;
    QSize m_pixels;  // the size to draw at, in device pixels
    qreal m_pixelRatio = 1;
    QImage m_shown;  // the latest finished frame
    std::thread m_renderer;
};
