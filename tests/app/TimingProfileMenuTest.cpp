// The delivery profile is chosen in the video panel's menu, stored, and read again at the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSettings>

#include "WindowFixture.h"
#include "app/VideoPanelMenu.h"
#include "capture/MarkSettings.h"
#include "subtitles/TimingRules.h"

namespace {

class TimingProfileMenuTest : public WindowFixture {};

TEST_F(TimingProfileMenuTest, NoneAtFirstChosenInTheMenuStoredAndReadAtStart)
{
    const QList<QAction*> entries = form.videoPanelMenu().timingProfileEntries();
    ASSERT_EQ(entries.size(), 4) << "none and three profiles";
    EXPECT_TRUE(entries[0]->isChecked()) << "none unless chosen";
    EXPECT_EQ(form.markSettings().timingProfile(), nullptr);
    const auto stored = [&] {
        return QSettings(store.location(), QSettings::IniFormat).value(QStringLiteral("srtTimingProfile"));
    };
    EXPECT_FALSE(stored().isValid()) << "nothing is written until the user chooses";

    entries[2]->trigger();
    EXPECT_EQ(stored(), QStringLiteral("netflix-zh-hant"));
    ASSERT_NE(form.markSettings().timingProfile(), nullptr);
    EXPECT_STREQ(form.markSettings().timingProfile()->name, "netflix-zh-hant");
    EXPECT_TRUE(entries[2]->isChecked());
    EXPECT_FALSE(entries[0]->isChecked());
    {
        FakePlayer otherPlayer;
        TForm1 other{otherPlayer, nullptr, nullptr, store};
        EXPECT_EQ(other.markSettings().timingProfile(), FindTimingProfile(QStringLiteral("netflix-zh-hant")));
        EXPECT_TRUE(other.videoPanelMenu().timingProfileEntries()[2]->isChecked());
    }
    entries[0]->trigger();
    EXPECT_EQ(stored(), QStringLiteral("none"));
    EXPECT_EQ(form.markSettings().timingProfile(), nullptr);

    QSettings(store.location(), QSettings::IniFormat)
        .setValue(QStringLiteral("srtTimingProfile"), "netflix-xx");
    FakePlayer thirdPlayer;
    TForm1 third{thirdPlayer, nullptr, nullptr, store};
    EXPECT_EQ(third.markSettings().timingProfile(), nullptr) << "a name no profile has is none";
    EXPECT_TRUE(third.videoPanelMenu().timingProfileEntries()[0]->isChecked());
}

}  // namespace
