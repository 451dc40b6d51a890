// What the windows rely on of any MediaPlayer, held against the real player (libmpv, headless, on
// the generated clip) and the window tests' fake alike: a fake that drifts from the real player
// would let the window tests pass against behaviour no user ever meets.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <type_traits>

#include "player/MpvPlayer.h"
#include "support/FakePlayer.h"
#include "support/TestVideo.h"

namespace {

// Only bounds a hang.
constexpr int Deadline = 20000;

template <typename Player>
class PlayerContractTest : public ::testing::Test {
protected:
    Player player = make();

    static Player make()
    {
        if constexpr (std::is_same_v<Player, MpvPlayer>)
            return Player(MpvPlayer::Headless);
        else
            return Player();
    }

    // Opens the clip as the window does (paused), and waits until the file is open: its position
    // reads as text from then on.
    void open()
    {
        player.setUrl(TestVideoPath(TestVideo::Clip));
        player.stop();
        if constexpr (std::is_same_v<Player, MpvPlayer>) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !player.readPosition().text.isEmpty(); }, Deadline))
                << player.status().toStdString();
        }
    }

    bool playing() const { return player.playState() == MediaPlayer::PlayStatePlaying; }
};

using Players = ::testing::Types<FakePlayer, MpvPlayer>;
TYPED_TEST_SUITE(PlayerContractTest, Players);

TYPED_TEST(PlayerContractTest, PlayStateFollowsEachTransportCallAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(this->open());
    EXPECT_FALSE(this->playing()) << "opened paused";
    this->player.play();
    EXPECT_TRUE(this->playing()) << "play() plays at once";
    this->player.setCurrentPosition(12.5);
    EXPECT_DOUBLE_EQ(this->player.currentPosition(), 12.5);
    EXPECT_TRUE(this->playing()) << "a seek while playing goes on playing";
    this->player.pause();
    EXPECT_FALSE(this->playing());
    EXPECT_DOUBLE_EQ(this->player.currentPosition(), 12.5) << "pause() keeps the position";
    this->player.play();
    EXPECT_TRUE(this->playing()) << "and play() resumes";
    this->player.stop();
    EXPECT_FALSE(this->playing());
    EXPECT_DOUBLE_EQ(this->player.currentPosition(), 0) << "stop() stands at 0";
    this->player.setSpeed(0.5);
    EXPECT_DOUBLE_EQ(this->player.speed(), 0.5);
}

TYPED_TEST(PlayerContractTest, TheLastListenerIsToldAfterEveryCallThatChangesPlayback)
{
    ASSERT_NO_FATAL_FAILURE(this->open());
    int first = 0, last = 0;
    this->player.setChangeListener([&] { ++first; });
    this->player.setChangeListener([&] { ++last; });
    const struct {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        {"play", [&] { this->player.play(); }},       {"seek", [&] { this->player.setCurrentPosition(3); }},
        {"speed", [&] { this->player.setSpeed(2); }}, {"pause", [&] { this->player.pause(); }},
        {"stop", [&] { this->player.stop(); }},
    };
    for (const auto& c : calls) {
        const int before = last;
        c.call();
        EXPECT_GT(last, before) << c.name << " told no one";
    }
    EXPECT_EQ(first, 0) << "a listener replaced is told nothing";
}

TYPED_TEST(PlayerContractTest, AfterReleaseNothingPlaysAndNoOneIsTold)
{
    ASSERT_NO_FATAL_FAILURE(this->open());
    this->player.play();
    int told = 0;
    this->player.setChangeListener([&] { ++told; });
    this->player.release();
    EXPECT_FALSE(this->playing());
    told = 0;
    // Every operation is harmless: none throws, none plays, none reaches the listener.
    this->player.setUrl(TestVideoPath(TestVideo::Clip));
    this->player.play();
    this->player.setCurrentPosition(4);
    this->player.setSpeed(1.5);
    this->player.setPositionRect(QRect(0, 0, 320, 240));
    this->player.setSubtitleOverlay(0, QStringLiteral("Dialogue: 0,0:00:00.00,0:00:05.00,Default,,0,0,0,,x"));
    this->player.pause();
    this->player.stop();
    this->player.release();
    EXPECT_FALSE(this->playing());
    QCoreApplication::processEvents();  // anything queued on the GUI thread by then runs
    EXPECT_EQ(told, 0);
}

}  // namespace
