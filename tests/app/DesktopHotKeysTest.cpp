// What the desktop says about the hot keys after the window claimed them: the triggers it gave show in the
// video panel's menu, and keys that act only while the window is active are told once, with the reason.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "WindowFixture.h"
#include "app/VideoPanelMenu.h"
#include "support/ModalWatcher.h"

namespace {

class DesktopHotKeysTest : public WindowFixture {
protected:
    DesktopHotKeysTest() : WindowFixture(true) {}

    // The menu's hot-key entries as the user sees them when it opens.
    QStringList entries()
    {
        VideoPanelMenu& menu = form.app().videoPanelMenu();
        emit menu.aboutToShow();
        QStringList texts;
        for (const QAction* entry : menu.hotKeyEntries())
            texts << entry->text();
        return texts;
    }
};

TEST_F(DesktopHotKeysTest, TheMenuShowsEachKeysTriggerAsTheDesktopGaveItAndActsAsTheKey)
{
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral(u"本句起始时间\tF9"), QStringLiteral(u"本句终止时间\tF10"),
                           QStringLiteral(u"修改\tF7"), QStringLiteral(u"继续\tF8")}));

    // The user chose another trigger for F9 in the desktop's settings and none for F8.
    hotKeys.answer({{HotKey::F9, QStringLiteral("Ctrl+F9")}, {HotKey::F8, QStringLiteral(u"未设置")}}, {});
    settle();
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral(u"本句起始时间\tCtrl+F9"), QStringLiteral(u"本句终止时间\tF10"),
                           QStringLiteral(u"修改\tF7"), QStringLiteral(u"继续\t未设置")}));

    openVideo();
    at(1, "00:01");
    form.app().videoPanelMenu().hotKeyEntries()[0]->trigger();
    settle();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:01,000"));
    ASSERT_TRUE(form.Panel3->isVisible());
    form.app().videoPanelMenu().hotKeyEntries()[2]->trigger();
    settle();
    EXPECT_FALSE(form.Panel3->isVisible()) << "F7's entry shows the cue list in the help panel's place";
}

TEST_F(DesktopHotKeysTest, KeysThatActOnlyInTheWindowAreToldOnceWithTheReason)
{
    ModalWatcher boxes;
    hotKeys.answer({}, {});
    settle();
    EXPECT_TRUE(boxes.texts.isEmpty()) << "keys that act system-wide need no word";

    hotKeys.answer({}, QStringLiteral(u"用户拒绝了全局快捷键"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, Deadline));
    EXPECT_TRUE(boxes.texts[0].contains(u"只在本软件的窗口处于活动状态时起作用"))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(u"用户拒绝了全局快捷键")) << boxes.texts[0].toStdString();
    EXPECT_EQ(entries()[0], QStringLiteral(u"本句起始时间\tF9（仅本窗口活动时）"));

    // The desktop speaks again (a trigger changed): the user has been told.
    hotKeys.answer({{HotKey::F9, QStringLiteral("F9")}}, QStringLiteral(u"用户拒绝了全局快捷键"));
    settle();
    settle();
    EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
}

}  // namespace
