/*
 * Runs a real player with a video widget inside a plain window and judges the result by grabbing
 * the widget as an image and counting colours. Each test shows the window, opens the test clip and
 * then checks pixels, geometry or play state. The last two tests take the pair apart in opposite
 * orders: the player released while the widget still exists, and the widget deleted while the
 * player still runs.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>

#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "support/TestVideo.h"

namespace {

constexpr int Deadline = 20000;

// testsrc's colour bars: each saturated colour must cover a good part of the frame.
bool showsTestsrcBars(const QImage& frame)
{
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    const QRgb bars[] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                         qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) < 60 && qAbs(qGreen(a) - qGreen(b)) < 60 &&
               qAbs(qBlue(a) - qBlue(b)) < 60;
    };
    // Widened before the multiplication, so the product is not computed in int.
    const qint64 pixels = qint64(image.width()) * image.height();
    for (const QRgb bar : bars) {
        qint64 count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += near(image.pixel(x, y), bar);
        // A 320 x 240 frame has 76800 pixels, so each colour needs at least 1536 of them. An empty
        // grab needs its own test, because 0 < 0 would let it pass.
        if (pixels == 0 || count * 50 < pixels)  // under 2 %
            return false;
    }
    return true;
}

class MpvVideoWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { window.resize(400, 300); }

    void show()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void open()
    {
        player.setUrl(TestVideoPath(TestVideo::Clip));
        player.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() != MpvPlayer::Opening; }, Deadline))
            << player.status().toStdString();
    }

    MpvPlayer player{MpvPlayerOptions{.video = true, .audio = false}};
    QWidget window;
    // Declared last and so destroyed first: the widget leaves its parent before the window goes,
    // which would otherwise delete it as a child a second time.
    std::unique_ptr<MpvVideoWidget> widget = std::make_unique<MpvVideoWidget>(player, &window);
};

TEST_F(MpvVideoWidgetTest, ShowsTheVideoWherePlaced)
{
    const QRect place(20, 10, 320, 240);
    player.setPositionRect(place);
    EXPECT_EQ(widget->geometry(), place);

    show();
    EXPECT_FALSE(showsTestsrcBars(widget->grab().toImage())) << "bars with no file open";
    open();
    player.setCurrentPosition(3.0);
    QImage frame;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Grabbed anew on every poll, and kept outside the lambda so that the failure message
            // can give the last size.
            frame = widget->grab().toImage();
            return showsTestsrcBars(frame);
        },
        Deadline);
    EXPECT_TRUE(shown) << "last frame " << frame.width() << "x" << frame.height();
}

TEST_F(MpvVideoWidgetTest, ReleaseFreesTheRenderingFirst)
{
    show();
    open();
    player.play();
    QTest::qWait(300);
    player.release();
    EXPECT_EQ(player.status(), QStringLiteral(u"已关闭"));
    // Painting after the release must not reach mpv again.
    const QImage frame = widget->grab().toImage();
    EXPECT_FALSE(showsTestsrcBars(frame));
    widget.reset();
    player.setPositionRect(QRect(0, 0, 10, 10));
}

TEST_F(MpvVideoWidgetTest, WidgetGoingFirstDetachesFromPlayer)
{
    show();
    open();
    widget.reset();
    player.setPositionRect(QRect(0, 0, 10, 10));  // must not reach the deleted widget
    player.play();
    EXPECT_EQ(player.playState(), MediaPlayer::PlayStatePlaying);
    player.release();
    EXPECT_EQ(player.playState(), MpvPlayer::Released);
}

}  // namespace
