#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/AssScript.h"
#include "style/StylePrefix.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/SubtitleNames.h"
#include "subtitles/SubtitlePreview.h"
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

// Pure red text on the black clip: the only red the frame can hold (or, asked for, pure green).
RedPixels redPixels(const QImage& frame, bool green = false)
{
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    RedPixels red;
    qint64 sumX = 0, sumY = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int strong = green ? qGreen(p) : qRed(p);
            const int weak = green ? qRed(p) : qGreen(p);
            if (strong > 200 && weak < 60 && qBlue(p) < 60) {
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

// The event of a custom-style cue in this colour, placed at (left, top), converted as the preview does.
QString placedEvent(int left, int top, const char* text = "TEXT", const char* colour = "#FF0000")
{
    return AssEventText({QStringLiteral("<font color=%1>{\\fnDejaVu Sans\\fs30\\pos(%2,%3)\\}")
                             .arg(QLatin1String(colour))
                             .arg(left)
                             .arg(top) +
                         QLatin1String(text)});
}

// A default-style cue, bottom centre, in this colour.
QString plainEvent(const char* text, const char* colour)
{
    return AssEventText({QStringLiteral("<font color=%1>").arg(QLatin1String(colour)) + QLatin1String(text)});
}

// Where the text of a cue placed at (left, top) shows in a picture drawn at `place`: \pos gives
// the bottom centre of the text; 30 script pixels of type are 25 frame pixels tall.
QPoint expectedCentre(int left, int top, QRect place = QRect(0, 0, 320, 240))
{
    return place.topLeft() + QPoint(left * place.width() / 384, top * place.height() / 288 - 10);
}

bool near(QPoint a, QPoint b)
{
    return qAbs(a.x() - b.x()) <= 20 && qAbs(a.y() - b.y()) <= 12;
}

// The most memory the process has held since the last reset, in megabytes.
qint64 peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return -1;
}

// A sanitizer's own bookkeeping grows with every allocation, so the peak says nothing of the renderer there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool PeakTellsTheRenderer = false;
#else
constexpr bool PeakTellsTheRenderer = true;
#endif

// Sets the peak back to what the process holds now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

class SubtitleOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 400);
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

    // Waits until a rendered frame meets the condition; gives the last frame's red (or green) pixels.
    template <typename Condition>
    RedPixels waitForFrame(Condition condition, bool green = false)
    {
        RedPixels red;
        const bool met = QTest::qWaitFor(
            [&] {
                red = redPixels(widget.grab().toImage(), green);
                return condition(red);
            },
            Deadline);
        EXPECT_TRUE(met) << "last frame: " << red.count << (green ? " green" : " red") << " pixels around ("
                         << red.centre.x() << ", " << red.centre.y() << ") at " << player.currentPosition()
                         << " s";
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

TEST_F(SubtitleOverlayTest, AnOverlayShowsAtItsPlaceUntilReplacedOrEmptied)
{
    // Given before any file is open: it shows once one is.
    player.setSubtitleOverlay(0, placedEvent(190, 270));
    open();
    waitForRedAt(expectedCentre(190, 270));

    // Paused on the same frame: only the new cue's place may hold red.
    player.setSubtitleOverlay(0, placedEvent(190, 80));
    waitForRedAt(expectedCentre(190, 80));

    player.setSubtitleOverlay(0, QString());
    waitForNoRed();
    player.setSubtitleOverlay(0, placedEvent(100, 150));
    waitForRedAt(expectedCentre(100, 150));
}

TEST_F(SubtitleOverlayTest, OverlaysGivenInQuickSuccessionEndWithTheLast)
{
    open();
    // As keystrokes would: none waits for mpv to take the one before.
    for (const int top : {270, 200, 150, 100, 60})
        player.setSubtitleOverlay(0, placedEvent(100, top, "X"));
    waitForRedAt(expectedCentre(100, 60));
}

TEST_F(SubtitleOverlayTest, TheOverlayStaysForTheNextFile)
{
    open();
    player.setSubtitleOverlay(0, placedEvent(190, 150));
    waitForRedAt(expectedCentre(190, 150));
    open();
    player.setCurrentPosition(6.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(player.currentPosition() - 6.0) < 0.05; }, Deadline));
    waitForRedAt(expectedCentre(190, 150));
    player.release();
    player.setSubtitleOverlay(0, QStringLiteral("harmless after the release"));
}

// The typed cue's layer is drawn over the document's: two cues at the bottom centre stand on
// one line, where in one layer the renderer would lift one of them above the other.
TEST_F(SubtitleOverlayTest, AHigherLayerDrawsOverALowerOneWithoutMovingIt)
{
    open();
    player.setSubtitleOverlay(0, plainEvent("HHH", "#FF0000"));
    const RedPixels alone = waitForFrame([](const RedPixels& red) { return red.count >= 30; });
    player.setSubtitleOverlay(1, plainEvent("MMMMMMMMMMMMMMMM", "#00FF00"));
    const RedPixels typed = waitForFrame([](const RedPixels& green) { return green.count >= 30; }, true);
    EXPECT_NEAR(typed.centre.y(), alone.centre.y(), 3) << "the typed cue stands on the document cue's line";
    // The wide green line hides most of the narrow red one: drawn over it, not beside or above it.
    waitForFrame([&](const RedPixels& red) { return red.count < alone.count / 2; });
}

// A picture narrower than its panel is drawn with bars, and the 384 x 288 frame lies on the
// picture, as it would for a subtitle track, not on the panel.
TEST_F(SubtitleOverlayTest, TheFrameLiesOnThePictureInsideItsBars)
{
    const QRect panel(0, 0, 320, 340);
    player.setPositionRect(panel);
    player.setSubtitleOverlay(0, placedEvent(190, 270));
    open();
    waitForRedAt(expectedCentre(190, 270, QRect(0, 50, 320, 240)));
    player.setSubtitleOverlay(0, placedEvent(190, 30));
    waitForRedAt(expectedCentre(190, 30, QRect(0, 50, 320, 240)));
}

// Whatever size, scale, border, blur or drawing a cue asks for, the renderer draws it within the
// picture's means: the huge glyph is drawn (red shows) and the process's peak grows by little.
TEST_F(SubtitleOverlayTest, HostileTagsAreDrawnWithinABoundedRenderer)
{
    open();
    // The longest cue at the largest sizes: a new glyph at each character.
    QString manyGlyphs;
    for (char16_t c = u'一'; manyGlyphs.size() < 4000; ++c)
        manyGlyphs += QChar(c);
    const QString cues[] = {
        QStringLiteral("{\\fs100000}HHHH"),
        QStringLiteral("{\\fs1e6}HHHH"),
        QStringLiteral("{\\fs300\\fscx100000\\fscy100000}HHHH"),
        QStringLiteral("{\\bord100000\\shad100000}HHHH"),
        QStringLiteral("{\\blur100000\\be100000}HHHH"),
        QStringLiteral("{\\t(\\fs100000)}HHHH"),
        QStringLiteral("{\\p1}m 0 0 l 1000000 0 1000000 1000000 0 1000000{\\p0}"),
        QStringLiteral("{\\fs+9\\fs+9\\fs+9\\fs+9\\fs+9\\fs+9\\fs+9\\fs+9\\fs+9\\fs+9\\fs+9\\fs+9}HHHH"),
        QStringLiteral("{\\fs288\\fscx200\\fscy200\\bord16\\shad288\\blur16\\be16}ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                       "abcdefghijklmnopqrstuvwxyz0123456789"),
        // First at an ordinary size, which loads the CJK font once.
        manyGlyphs,
        QStringLiteral("{\\fs288\\fscx200\\fscy200\\bord16\\blur16\\be16}") + manyGlyphs,
    };
    for (const QString& cue : cues) {
        SCOPED_TRACE(cue.left(80).toStdString());
        player.setSubtitleOverlay(0, QString());
        waitForNoRed();
        resetPeak();
        const qint64 before = peakMegabytes();
        player.setSubtitleOverlay(0, AssEventText({QStringLiteral("<font color=#FF0000>{\\fs30}") + cue}));
        waitForFrame([](const RedPixels& red) { return red.count >= 30; });
        if (PeakTellsTheRenderer) {
            EXPECT_LT(peakMegabytes() - before, 100);
        }
    }
}

// The preview with the real player: what the user sees over the video at each position.
class PreviewOverVideoTest : public SubtitleOverlayTest {
protected:
    // The custom style of a pure red cue whose text stands at (190, top).
    static StylePair red(int top)
    {
        return StylePair{QStringLiteral("<font color=#FF0000>"),
                         QStringLiteral("{\\fnDejaVu Sans\\fs30\\pos(190,%1)\\}").arg(top),
                         {}};
    }

    void commit(int number, const char* start, const char* end, int top)
    {
        docs.AppendCueBlock(number, QLatin1String(start), QLatin1String(end), QStringLiteral("TEXT"),
                            red(top), true);
        preview.documentChanged();
    }

    void seek(double seconds)
    {
        player.setCurrentPosition(seconds);
        preview.followPosition();
    }

    SubtitleNames names;  // no subtitle path: nothing is written
    DocumentPair docs{names, [](const QString& message) { FAIL() << message.toStdString(); }};
    SubtitlePreview preview{player, docs};
};

TEST_F(PreviewOverVideoTest, CommittedEditedAndTypedCuesShowWithinTheirTimesOnly)
{
    open();
    seek(2.0);
    commit(1, "00:00:01,000", "00:00:03,000", 270);
    waitForRedAt(expectedCentre(190, 270));

    seek(4.0);
    waitForNoRed();
    seek(2.9);
    waitForRedAt(expectedCentre(190, 270));

    // The cue edited in place: its text line now puts it higher.
    docs.formatted().setLine(
        2, QString(docs.formatted().lines()[2]).replace(QStringLiteral("270"), QStringLiteral("100")));
    preview.documentChanged();
    waitForRedAt(expectedCentre(190, 100));

    // The typed cue over its stretch, nowhere else.
    preview.typing(QStringLiteral("00:00:05,000"), QStringLiteral("00:00:06,000"),
                   FormattedCueLine(red(200), QStringLiteral("TEXT"), true));
    seek(5.5);
    waitForRedAt(expectedCentre(190, 200));
    seek(6.5);
    waitForNoRed();
    preview.typingEnded();
    seek(5.5);
    waitForNoRed();
}

}  // namespace
