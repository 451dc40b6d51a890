#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/Unit1.h"
#include "app/VideoOpener.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "capture/CaptureCycle.h"
#include "style/StyleStore.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"

namespace {

// Keys as from the keyboard; waited for without running the event loop, so the window reads
// them all in one burst afterwards, as after a busy moment.
bool pressWhileBusy(const QStringList& keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList{"key"} + keys);
    return xdotool.waitForFinished(60000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

// The main window with the system-wide keys: F9 and F10 pressed after the Enter that commits a
// cue act after that commit, so the next cue's marks are taken, not dropped.
TEST(HotKeyOrderTest, MarksPressedAfterEnterInOneBurstFollowTheCommit)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakePlayer player;
    const StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    const auto hotKeys = CreateGlobalHotKeys();
    TForm1 form{player, nullptr, hotKeys.get(), store};
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Timer1->stop();  // each tick is the test's
    const QString video = dir.filePath(QStringLiteral("talk.mp4"));
    ASSERT_TRUE(QFile(video).open(QIODevice::WriteOnly));
    form.app().opener().open(video);

    player.position = 1;
    player.positionString = QStringLiteral("00:01");
    form.StartTimeButton->click();
    player.position = 2.5;
    player.positionString = QStringLiteral("00:02");
    form.EndTimeButton->click();
    player.position = 2.54;
    form.app().capture().Timer1Timer();  // the loop passes the end: the next cue starts at 2.501
    ASSERT_EQ(QApplication::focusWidget(), form.InputEdit);
    form.InputEdit->setText(QStringLiteral("one"));

    ASSERT_TRUE(pressWhileBusy({"Return", "F9", "F10", "x"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.InputEdit->text() == QStringLiteral("x"); }, 20000))
        << form.InputEdit->text().toStdString();

    EXPECT_EQ(form.app().marks().CueCount, 1);
    EXPECT_EQ(form.app().documents().plain().lines().value(2), QStringLiteral("one"));
    // Both marks were taken where the commit had put the player, at the same instant.
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:02,501"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:02,501"));
    EXPECT_FALSE(form.EndTimeButton->isEnabled());
}

}  // namespace
