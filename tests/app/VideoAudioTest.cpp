// The sound track's analysis in the main window, with the real audio module and the fake player: it
// starts at each open once the player has the file open and ends at the next or at the close; a video
// without an envelope says so once in the status line and capture goes on as without it.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <set>

#include "WindowFixture.h"
#include "app/AudioModule.h"
#include "app/TimelineStrip.h"
#include "app/VideoAudio.h"
#include "app/VideoPanelMenu.h"
#include "audio/ShotChanges.h"
#include "audio/SpeechCorpus.h"
#include "player/MpvPlayer.h"
#include "subtitles/TimingRules.h"
#include "support/TestVideo.h"

namespace {

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

const QString NoAudioNotice = QStringLiteral(u"此视频没有音轨，无法分析语音");

class VideoAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.show();
        form.Timer1->stop();
    }

    // The analysis of the video last opened has ended.
    void waitForTheEnd()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form.app().audio().analysis() && !form.app().audio().analysis()->running(); },
            60000));
        // The window looks at it a few times a second: its last look tells the status line.
        QTest::qWait(250);
    }

    QString status() const { return form.Label2->text(); }

    // Opens a copy of the video in the test's folder, where its subtitle files go, and has the player
    // open it: the reading waits for that.
    void open(const QString& video, const char* name)
    {
        const QString copy = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QFile::copy(video, copy));
        player.positionString.clear();  // as the player has it while it opens a file
        form.app().opener().open(copy);
        player.changed();
        EXPECT_EQ(form.app().audio().analysis(), nullptr);
        player.positionString = QStringLiteral("00:00");
        player.changed();
        EXPECT_NE(form.app().audio().analysis(), nullptr);
    }

    QTemporaryDir dir;
    FakePlayer player;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    AudioModule module{{QStringLiteral(CUEWRIGHT_AUDIO_MODULE)}};
    TForm1 form{player, nullptr, nullptr, store, &module};
};

TEST_F(VideoAudioTest, AnalysesEachOpenedVideoUntilTheNextAndSaysOnceWhenOneHasNoSound)
{
    open(SpokenVideoPath(SpokenTrack::Clean), "clean.mp4");
    ASSERT_NE(form.app().audio().analysis(), nullptr);
    waitForTheEnd();
    EXPECT_EQ(form.app().audio().analysis()->state(), EnvelopeState::Complete);
    EXPECT_EQ(form.app().audio().analysis()->speech().size(), SpokenTruth().size());
    EXPECT_FALSE(status().contains(NoAudioNotice)) << status().toStdString();

    open(TestVideoPath(TestVideo::BlackClip), "black.mp4");
    waitForTheEnd();
    EXPECT_EQ(form.app().audio().analysis()->state(), EnvelopeState::NoAudio);
    EXPECT_EQ(status().count(NoAudioNotice), 1) << status().toStdString();
    // Capture goes on as without it.
    for (QPushButton* mark : {form.StartTimeButton, form.EndTimeButton}) {
        player.position += 1;
        player.positionString = QStringLiteral("00:0%1").arg(player.position);
        mark->click();
    }
    form.InputEdit->setText(QStringLiteral("cue"));
    QTest::keyClick(form.InputEdit, Qt::Key_Return);
    EXPECT_EQ(form.app().marks().CueCount, 1);

    // The next video's status has no word of the one before; one replaced before the player had it open
    // is never read.
    const QString replaced = dir.filePath(QStringLiteral("black2.mp4"));
    ASSERT_TRUE(QFile::copy(TestVideoPath(TestVideo::BlackClip), replaced));
    player.positionString.clear();
    form.app().opener().open(replaced);
    player.changed();
    EXPECT_EQ(form.app().audio().analysis(), nullptr);
    open(SpokenVideoPath(SpokenTrack::Noisy), "noisy.mp4");
    EXPECT_FALSE(status().contains(NoAudioNotice)) << status().toStdString();
    // A long one dropped part-way by the close: its thread, the only one reading, ends with it.
    open(SpokenLongVideoPath(10), "long.mp4");
    ASSERT_TRUE(form.app().audio().analysis()->running());
    const int threadsReading = threadCount();
    form.close();
    EXPECT_EQ(form.app().audio().analysis(), nullptr);
    EXPECT_EQ(threadCount(), threadsReading - 1);
}

// The shot changes are looked for only while a delivery profile is chosen; found, they are drawn in the
// strip as thin lines where they are.
TEST_F(VideoAudioTest, ShotChangesAreFoundWithAProfileAndDrawnInTheStrip)
{
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    open(TestVideoPath(TestVideo::ShotClip), "shots.mp4");
    waitForTheEnd();
    EXPECT_EQ(form.app().audio().shots(), nullptr) << "no profile, no search";

    const QList<QAction*> profiles = form.app().videoPanelMenu().timingProfileEntries();
    profiles[1]->trigger();
    ASSERT_NE(form.app().audio().shots(), nullptr) << "started on the open video";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.app().audio().shots()->running(); }, 60000));
    const ShotAnalysis& shots = *form.app().audio().shots();
    std::vector<long long> frames;
    for (const long long ms : shots.shotChanges())
        frames.push_back(FrameAt(ms, shots.frameRate()));
    EXPECT_EQ(frames, ShotClipCuts);
    EXPECT_TRUE(QFileInfo::exists(ShotCachePath(dir.filePath(QStringLiteral("cache/Cuewright")),
                                                dir.filePath(QStringLiteral("shots.mp4")))));

    auto* strip = form.findChild<TimelineStrip*>();
    ASSERT_NE(strip, nullptr);
    const auto lineColumns = [&] {
        strip->follow();
        QTest::qWait(0);
        const QImage image = strip->grab().toImage();
        std::set<int> columns;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, image.height() / 2) == TimelineStrip::ShotChangeColour)
                columns.insert(x);
        return columns;
    };
    player.position = 6;
    player.changed();
    // The strip is drawn around the position on a whole column.
    const double pps = strip->width() / double(TimelineStrip::Seconds);
    const double centre = std::round(6 * pps) / pps;
    std::set<int> expected;
    for (const long long ms : shots.shotChanges())
        expected.insert(int(std::floor(strip->width() / 2.0 + (double(ms) / 1000.0 - centre) * pps)));
    EXPECT_EQ(lineColumns(), expected);

    profiles[0]->trigger();
    EXPECT_EQ(form.app().audio().shots(), nullptr);
    EXPECT_EQ(lineColumns(), std::set<int>{}) << "none: no lines";
    qunsetenv("XDG_CACHE_HOME");
}

// With the real player: the reading starts once it has the video open, and a video replaced before it had
// it leaves no reading behind.
TEST(VideoAudioWithThePlayerTest, StartsOnceThePlayerHasTheVideoAndNeverForOneReplacedAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MpvPlayer player{MpvPlayer::Headless};
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    AudioModule module{{QStringLiteral(CUEWRIGHT_AUDIO_MODULE)}};
    TForm1 form{player, nullptr, nullptr, store, &module};
    form.show();
    const QString replaced = dir.filePath(QStringLiteral("long.mp4")),
                  kept = dir.filePath(QStringLiteral("clean.mp4"));
    ASSERT_TRUE(QFile::copy(SpokenLongVideoPath(10), replaced));
    ASSERT_TRUE(QFile::copy(SpokenVideoPath(SpokenTrack::Clean), kept));

    form.app().opener().open(replaced);
    EXPECT_EQ(form.app().audio().analysis(), nullptr);
    form.app().opener().open(kept);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form.app().audio().analysis() && !form.app().audio().analysis()->running(); }, 60000));
    EXPECT_FALSE(player.readPosition().text.isEmpty());
    const AudioAnalysis& analysis = *form.app().audio().analysis();
    EXPECT_EQ(analysis.state(), EnvelopeState::Complete);
    EXPECT_LT(analysis.durationMs(), 60000)
        << "the envelope of the ten minutes replaced, not of the one kept";
    EXPECT_EQ(analysis.speech().size(), SpokenTruth().size());
}

// A module that cannot load, or one of another interface version (which is unloaded again before
// anything of it runs), is named in the status line, and capture goes on without an analysis.
TEST_F(VideoAudioTest, AModuleThatCannotLoadOrIsOfAnotherVersionIsNamedInTheStatusLine)
{
    const struct {
        const char* name;
        QString file;
        QString says;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("libnothing.so")), QStringLiteral(u"无法加载音频分析模块")},
        {"another version", QStringLiteral(CUEWRIGHT_OTHER_VERSION_AUDIO_MODULE),
         QStringLiteral(u"接口版本为 %1，本程序要求版本 %2，未加载")
             .arg(AudioInterfaceVersion + 1)
             .arg(AudioInterfaceVersion)},
        {"no version", QStringLiteral(CUEWRIGHT_UNVERSIONED_AUDIO_MODULE), QStringLiteral(u"未标明接口版本")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioModule module{{c.file}};
        TForm1 other{player, nullptr, nullptr, store, &module};
        other.show();
        other.Timer1->stop();
        other.app().opener().open(dir.filePath(QStringLiteral("none.mp4")));
        EXPECT_EQ(other.app().audio().analysis(), nullptr);
        EXPECT_TRUE(other.Label2->text().contains(c.says)) << other.Label2->text().toStdString();
        QFile maps(QStringLiteral("/proc/self/maps"));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        EXPECT_FALSE(maps.readAll().contains(QFileInfo(c.file).fileName().toUtf8())) << "still loaded";
    }
}

}  // namespace
