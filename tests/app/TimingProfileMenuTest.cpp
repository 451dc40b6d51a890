// The delivery profile is chosen in the video panel's menu, stored, and read again at the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "SrtJudge.h"
#include "WindowFixture.h"
#include "app/VideoPanelMenu.h"
#include "capture/MarkSettings.h"
#include "subtitles/TimingRules.h"

namespace {

class TimingProfileMenuTest : public WindowFixture {};

TEST_F(TimingProfileMenuTest, NoneAtFirstChosenInTheMenuStoredAndReadAtStart)
{
    const QList<QAction*> entries = form.app().videoPanelMenu().timingProfileEntries();
    ASSERT_EQ(entries.size(), 4) << "none and three profiles";
    EXPECT_TRUE(entries[0]->isChecked()) << "none unless chosen";
    EXPECT_EQ(form.app().markSettings().timingProfile(), nullptr);
    const auto stored = [&] {
        return QSettings(store.location(), QSettings::IniFormat).value(QStringLiteral("srtTimingProfile"));
    };
    EXPECT_FALSE(stored().isValid()) << "nothing is written until the user chooses";

    entries[2]->trigger();
    EXPECT_EQ(stored(), QStringLiteral("netflix-zh-hant"));
    ASSERT_NE(form.app().markSettings().timingProfile(), nullptr);
    EXPECT_STREQ(form.app().markSettings().timingProfile()->name, "netflix-zh-hant");
    EXPECT_TRUE(entries[2]->isChecked());
    EXPECT_FALSE(entries[0]->isChecked());
    {
        FakePlayer otherPlayer;
        TForm1 other{otherPlayer, nullptr, nullptr, store};
        EXPECT_EQ(other.app().markSettings().timingProfile(),
                  FindTimingProfile(QStringLiteral("netflix-zh-hant")));
        EXPECT_TRUE(other.app().videoPanelMenu().timingProfileEntries()[2]->isChecked());
    }
    entries[0]->trigger();
    EXPECT_EQ(stored(), QStringLiteral("none"));
    EXPECT_EQ(form.app().markSettings().timingProfile(), nullptr);

    QSettings(store.location(), QSettings::IniFormat)
        .setValue(QStringLiteral("srtTimingProfile"), "netflix-xx");
    FakePlayer thirdPlayer;
    TForm1 third{thirdPlayer, nullptr, nullptr, store};
    EXPECT_EQ(third.app().markSettings().timingProfile(), nullptr) << "a name no profile has is none";
    EXPECT_TRUE(third.app().videoPanelMenu().timingProfileEntries()[0]->isChecked());
}

// At 25 frames a second, through the window's keys: no reading display and no gap closed until a profile
// is chosen; with one, the display shows the typed cue's figures beside its box, and Enter moves the end of
// the cue before (3 frames before the new start) to 2 frames before it in both files, and names the rule
// the new cue breaks.
TEST_F(TimingProfileMenuTest, WithAProfileTheReadingShowsAndEnterClosesTheGapInBothFiles)
{
    player.frame = {0, 0.04};
    openVideo();
    const auto cue = [&](double start, const char* startText, double end, const char* endText,
                         const QString& text) {
        at(start, startText);
        form.StartTimeButton->click();
        at(end, endText);
        form.EndTimeButton->click();
        type(text);
    };
    cue(0, "00:00", 1.88, "00:01", QStringLiteral("一"));
    EXPECT_TRUE(form.ReadingLabel->isHidden()) << "no profile: the window as it always was";
    pressEnter();
    cue(2, "00:02", 3, "00:03", QStringLiteral("二"));
    EXPECT_TRUE(form.ReadingLabel->isHidden());
    pressEnter();
    EXPECT_EQ(JudgeSrtPair(form.app().documents(), file("talk.srt"), file("NoFormattalk.srt")).plainCues,
              QStringList({QStringLiteral(u"1 00:00:00,001 --> 00:00:01,880 一"),
                           QStringLiteral(u"2 00:00:02,000 --> 00:00:03,000 二")}))
        << "no gap closed";

    form.app().videoPanelMenu().timingProfileEntries()[1]->trigger();  // netflix-zh-hans
    cue(3.12, "00:03", 4.12, "00:04", QStringLiteral("三四五六七八九十一二"));
    ASSERT_FALSE(form.ReadingLabel->isHidden());
    EXPECT_EQ(form.ReadingLabel->text(),
              QStringLiteral(u"<span style=\"color:#e00000\">10.0</span> 字/秒　最长行 10 字　1.00 秒"));
    const QRect box = form.InputEdit->geometry(), reading = form.ReadingLabel->geometry();
    EXPECT_TRUE(reading.bottom() < box.top() && reading.left() == box.left()) << "over the cue box";
    EXPECT_FALSE(reading.intersects(form.StartTimeButton->geometry()));
    pressEnter();

    const SrtVerdict verdict =
        JudgeSrtPair(form.app().documents(), file("talk.srt"), file("NoFormattalk.srt"));
    EXPECT_EQ(verdict.difference, QString());
    EXPECT_EQ(verdict.plainCues,
              QStringList({QStringLiteral(u"1 00:00:00,001 --> 00:00:01,880 一"),
                           QStringLiteral(u"2 00:00:02,000 --> 00:00:03,040 二"),
                           QStringLiteral(u"3 00:00:03,120 --> 00:00:04,120 三四五六七八九十一二")}));
    EXPECT_TRUE(form.Label2->text().contains(QStringLiteral(u"第 3 句：阅读速度过快")))
        << form.Label2->text().toStdString();
    EXPECT_TRUE(form.ReadingLabel->isHidden()) << "the box is empty again";
}

// The cue list edited with F7 shows its own cue in the boxes, not the one typed: no reading over the box
// until F8 goes back to the typed cue.
TEST_F(TimingProfileMenuTest, NoReadingWhileTheCueListIsEdited)
{
    player.frame = {0, 0.04};
    openVideo();
    form.app().videoPanelMenu().timingProfileEntries()[1]->trigger();
    commitCue(QStringLiteral(u"一"));
    markCue(QStringLiteral(u"二"));
    ASSERT_FALSE(form.ReadingLabel->isHidden());
    const QString shown = form.ReadingLabel->text();
    form.EditButton->click();
    EXPECT_TRUE(form.ReadingLabel->isHidden());
    form.ContinueButton->click();
    EXPECT_EQ(form.InputEdit->text(), QStringLiteral(u"二"));
    EXPECT_FALSE(form.ReadingLabel->isHidden());
}

}  // namespace
