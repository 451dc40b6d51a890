/*
 * Checks when the player brings up libmpv and what the window does when it cannot. One test uses
 * the player alone and expects an mpv handle only after a url is set; the other drives the whole
 * window with a library name that cannot be loaded. Both turn the event loop while they wait, up
 * to a shared deadline.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/Unit1.h"
#include "app/VideoOpener.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/StyleStore.h"
#include "support/TestVideo.h"

namespace {

constexpr int Deadline = 20000;

TEST(MpvLibraryLoad, MpvStartsAtTheFirstOpen)
{
    MpvPlayer player{MpvPlayer::Headless};
    EXPECT_EQ(player.handle(), nullptr);
    EXPECT_EQ(player.status(), QStringLiteral(u"就绪"));
    player.setUrl(TestVideoPath(TestVideo::Clip));
    EXPECT_NE(player.handle(), nullptr);
    player.stop();
    // Leaving Opening covers failure as well as success, so the state is checked separately
    // afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() != MpvPlayer::Opening; }, Deadline));
    EXPECT_EQ(player.playState(), MpvPlayer::Stopped) << player.status().toStdString();
}

// libmpv missing (or unloadable): the window opens, and an open says why it cannot play, in the
// status line, with the open button enabled for the next try; nothing else breaks.
TEST(MpvLibraryLoad, AMissingLibraryFailsEachOpenAndTheWindowGoesOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MpvPlayer player{MpvPlayerOptions{.video = true, .audio = false, .library = "libmpv-not-installed.so.2"}};
    auto* widget = new MpvVideoWidget(player);
    const auto hotKeys = CreateGlobalHotKeys();
    const StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    // Declared after the player, hot keys and store it is given, so it is destroyed before them.
    TForm1 form(player, widget, hotKeys.get(), store);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The second round shows that one failed load does not block or change the next open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        form.app().opener().open(TestVideoPath(TestVideo::Clip));
        // Checked before any event runs, so the failure must be known when open() returns; only
        // the label and button are waited for.
        EXPECT_TRUE(player.openFailed());
        EXPECT_EQ(player.handle(), nullptr);
        const bool shown = QTest::qWaitFor(
            [&] {
                return form.Label2->text().startsWith(QStringLiteral(u"无法播放：无法加载播放引擎")) &&
                       form.Label2->text().contains(QStringLiteral("libmpv-not-installed.so.2")) &&
                       form.OpenButton->isEnabled();
            },
            Deadline);
        EXPECT_TRUE(shown) << form.Label2->text().toStdString()
                           << ", open button enabled: " << form.OpenButton->isEnabled();
    }
    form.StartTimeButton->click();
    EXPECT_NE(player.playState(), MediaPlayer::PlayStatePlaying);
    // Closing must release the player even though mpv never started.
    form.close();
    EXPECT_EQ(player.playState(), MpvPlayer::Released);
}

}  // namespace
