#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/AssScript.h"
#include "support/TestVideo.h"

namespace {

constexpr int Deadline = 20000;

// The video is drawn at its own size, 320 x 240, so a script point (x, y) of the
// 384 x 288 script lands at (x * 320 / 384, y * 240 / 288) in the frame.
const QRect VideoPlace(0, 0, 320, 240);

struct RedPixels {
    int count = 0;
    QPoint centre;  // of the red pixels, when there are any
};

// Pure red text on the black clip: the only red the frame can hold.
RedPixels redPixels(const QImage& frame)
{
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    RedPixels red;
    qint64 sumX = 0, sumY = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) {
                ++red.count;
                sumX += x;
                sumY += y;
            }
        }
    }
    if (red.count > 0)
        red.centre = QPoint(int(sumX / red.count), int(sumY / red.count));
    return red;
}

// A formatted document of one custom-style cue, as a commit writes it, converted as the preview does.
QString redCueScript(const char* start, const char* end, int left, int top, const char* text = "TEXT")
{
    const QStringList document = {
        QStringLiteral("1"),
        QLatin1String(start) + QStringLiteral(" --> ") + QLatin1String(end),
        QStringLiteral("<font color=#FF0000>{\\fnDejaVu Sans\\fs30\\pos(%1,%2)\\}").arg(left).arg(top) +
            QLatin1String(text),
        QString(),
    };
    return AssScript(AssEvents(document));
}

// Where the text of a cue placed at (left, top) shows: \pos gives the bottom centre of
// the text; 30 script pixels of type are 25 frame pixels tall.
QPoint expectedCentre(int left, int top)
{
    return QPoint(left * 320 / 384, top * 240 / 288 - 10);
}

bool near(QPoint a, QPoint b)
{
    return qAbs(a.x() - b.x()) <= 20 && qAbs(a.y() - b.y()) <= 12;
}

class SubtitleScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        player.setPositionRect(VideoPlace);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void open()
    {
        player.setUrl(TestVideoPath(TestVideo::BlackClip));
        player.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() != MpvPlayer::Opening; }, Deadline))
            << player.status().toStdString();
    }

    // Waits until a rendered frame meets the condition; gives the last frame's red pixels.
    template <typename Condition>
    RedPixels waitForFrame(Condition condition)
    {
        RedPixels red;
        const bool met = QTest::qWaitFor(
            [&] {
                red = redPixels(widget.grab().toImage());
                return condition(red);
            },
            Deadline);
        EXPECT_TRUE(met) << "last frame: " << red.count << " red pixels around (" << red.centre.x() << ", "
                         << red.centre.y() << ") at " << player.currentPosition() << " s";
        return red;
    }

    RedPixels waitForRedAt(QPoint centre)
    {
        return waitForFrame(
            [&](const RedPixels& red) { return red.count >= 30 && near(red.centre, centre); });
    }

    void waitForNoRed()
    {
        waitForFrame([](const RedPixels& red) { return red.count == 0; });
    }

    MpvPlayer player{MpvPlayerOptions{.video = true, .audio = false}};
    QWidget window;
    MpvVideoWidget widget{player, &window};
};

TEST_F(SubtitleScriptTest, CommittedCueShowsAtItsPlaceWhileInsideItsTimesOnly)
{
    // Given before any file is open: it must reach the file once loaded.
    player.setSubtitleScript(redCueScript("00:00:01,000", "00:00:03,000", 190, 270));
    open();

    player.setCurrentPosition(2.0);
    waitForRedAt(expectedCentre(190, 270));

    player.setCurrentPosition(4.0);
    waitForNoRed();
    EXPECT_NEAR(player.currentPosition(), 4.0, 0.05);

    // Gone because of the time, not because the track went: back inside, it shows again.
    player.setCurrentPosition(1.5);
    waitForRedAt(expectedCentre(190, 270));
}

TEST_F(SubtitleScriptTest, ANewScriptReplacesTheShownOneAndEmptyRemovesIt)
{
    open();
    player.setCurrentPosition(2.0);
    player.setSubtitleScript(redCueScript("00:00:01,000", "00:00:03,000", 190, 270));
    waitForRedAt(expectedCentre(190, 270));

    // Paused on the same frame: only the new cue's place may hold red.
    player.setSubtitleScript(redCueScript("00:00:01,000", "00:00:03,000", 190, 80));
    waitForRedAt(expectedCentre(190, 80));

    player.setSubtitleScript(QString());
    waitForNoRed();
}

TEST_F(SubtitleScriptTest, ScriptsGivenInQuickSuccessionEndWithTheLast)
{
    open();
    player.setCurrentPosition(2.0);
    // As keystrokes would: none waits for mpv to take the one before.
    const int tops[] = {270, 200, 150, 100, 60};
    for (const int top : tops)
        player.setSubtitleScript(redCueScript("00:00:01,000", "00:00:03,000", 100, top, "X"));
    waitForRedAt(expectedCentre(100, 60));
}

TEST_F(SubtitleScriptTest, TheScriptStaysForTheNextFile)
{
    open();
    player.setSubtitleScript(redCueScript("00:00:00,000", "00:00:05,000", 190, 150));
    waitForRedAt(expectedCentre(190, 150));
    player.setCurrentPosition(6.0);
    waitForNoRed();
    // The next file stands at 0, inside the cue: red again means its own track shows it,
    // since mpv drops added tracks with their file.
    open();
    waitForRedAt(expectedCentre(190, 150));
}

TEST_F(SubtitleScriptTest, OpeningAFileWhileTheTrackIsBeingAddedStillShowsIt)
{
    // Each round puts the cue elsewhere, so the last round's frame cannot pass for this one's.
    for (const int top : {60, 100, 140, 180, 220, 260}) {
        open();
        player.setSubtitleScript(redCueScript("00:00:00,000", "00:00:05,000", 190, top));
        open();  // mpv is still adding the track
        waitForRedAt(expectedCentre(190, top));
    }
    player.release();
    EXPECT_EQ(player.status(), QStringLiteral(u"已关闭"));
    player.setSubtitleScript(QStringLiteral("harmless after the release"));
}

}  // namespace
