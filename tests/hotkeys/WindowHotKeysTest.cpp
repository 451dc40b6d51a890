// The window with the real X11 hot keys: closing it gives the keys back to the system, so another
// program can take them at once.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "OtherXClient.h"
#include "app/Unit1.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "style/StyleStore.h"
#include "support/FakePlayer.h"

namespace {

TEST(WindowHotKeys, ClosingTheWindowLetsAnotherProgramTakeTheKeys)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "system-wide grabs are X11's";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakePlayer player;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    const std::unique_ptr<GlobalHotKeys> hotKeys = CreateGlobalHotKeys();
    OtherXClient other;
    ASSERT_TRUE(other.connected());

    TForm1 form{player, nullptr, hotKeys.get(), store};
    form.show();
    ASSERT_FALSE(other.grabKey(XK_F9, 0)) << "the window should hold F9";
    form.close();
    for (const xcb_keysym_t keysym : {XK_F9, XK_F10, XK_F7, XK_F8})
        EXPECT_TRUE(other.grabKey(keysym, 0)) << "keysym " << keysym << " still held after the window closed";
}

}  // namespace
