#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "app/Unit1.h"
#include "app/VideoOpener.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "capture/CaptureCycle.h"
#include "style/StyleStore.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"

// What the file holds once the window's saves have landed.
inline QByteArray readBytes(TForm1& window, const QString& path)
{
    window.app().documents().waitForSaves();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hot keys that the test presses, as the platform would deliver them.
class RecordingHotKeys : public GlobalHotKeys {
public:
    std::vector<HotKey> claim(QWidget*, std::function<void(HotKey)> onPress) override
    {
        m_onPress = std::move(onPress);
        return {};
    }
    void release() override { m_onPress = nullptr; }

    // Does nothing once the keys are given back.
    void press(HotKey key)
    {
        if (m_onPress)
            m_onPress(key);
    }
    // What a desktop may say after the claim: the triggers it gave, and why the keys act only in the window.
    void answer(std::map<HotKey, QString> triggers, QString focusOnlyReason)
    {
        m_triggers = std::move(triggers);
        m_focusOnlyReason = std::move(focusOnlyReason);
        changed();
    }
    // As under Wayland's portal where true; the X11 and Win32 keys are the ones on their buttons.
    explicit RecordingHotKeys(bool desktopGivesTriggers = false)
        : m_desktopGivesTriggers(desktopGivesTriggers)
    {
    }
    bool desktopGivesTriggers() const override { return m_desktopGivesTriggers; }
    QString trigger(HotKey key) const override
    {
        const auto given = m_triggers.find(key);
        return given == m_triggers.end() ? GlobalHotKeys::trigger(key) : given->second;
    }
    QString focusOnlyReason() const override { return m_focusOnlyReason; }
    // The keys the desktop has bound for itself.
    QList<QKeyCombination> desktopKeys;
    bool heldElsewhere(QKeyCombination key) override { return desktopKeys.contains(key); }

private:
    std::function<void(HotKey)> m_onPress;
    std::map<HotKey, QString> m_triggers;
    QString m_focusOnlyReason;
    bool m_desktopGivesTriggers;
};

// The main window with a fake player and test-pressed hot keys, shown, its timer stopped so
// each tick is the test's.
class WindowFixture : public ::testing::Test {
protected:
    explicit WindowFixture(bool desktopGivesTriggers = false) : hotKeys(desktopGivesTriggers) {}

    // Bounds a wait for something the event loop brings about; it only bounds a hang.
    static constexpr int Deadline = 10000;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.show();
        form.Timer1->stop();
        player.calls.clear();
    }

    void openVideo(const char* name = "talk.mp4")
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile video(path);
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        form.app().opener().open(path);
    }

    void at(double seconds, const char* positionString)
    {
        player.position = seconds;
        player.positionString = QString::fromLatin1(positionString);
    }

    void tick() { form.app().capture().Timer1Timer(); }
    void pressEnter() { QTest::keyClick(form.InputEdit, Qt::Key_Return); }
    void type(const QString& text) { form.InputEdit->setText(text); }
    // F9 at 1 s, or, for a new file's first cue, the press that starts the video at its beginning.
    void markStart()
    {
        if (form.Edit1->text() == QStringLiteral("00:00:00,000"))
            at(0, "00:00");
        else
            at(1, "00:01");
        form.StartTimeButton->click();
    }

    // The start mark, F10 at 2 s, the text, Enter.
    void commitCue(const QString& text)
    {
        markStart();
        at(2, "00:02");
        form.EndTimeButton->click();
        type(text);
        pressEnter();
    }

    // Handles every event posted so far: a marker posted now arrives after all of them.
    static void settle()
    {
        bool reached = false;
        QMetaObject::invokeMethod(
            qApp, [&] { reached = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reached; }, Deadline));
    }

    // A hot key pressed and what it brings about handled: the window may take it from its queue.
    void hotKey(HotKey key)
    {
        hotKeys.press(key);
        settle();
    }

    // The start mark, end at 2.5 s, the player past the end and looped back once, the text typed:
    // a cue ready for Enter.
    void markCue(const QString& text)
    {
        markStart();
        at(2.5, "00:02");
        form.EndTimeButton->click();
        at(2.54, "00:02");
        tick();
        type(text);
    }

    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    FakePlayer player;
    RecordingHotKeys hotKeys;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    TForm1 form{player, nullptr, &hotKeys, store};
};
