// The transport keys of the main window, the marks they take back, the reaction time that moves the
// marks, and the video panel's menu that lists them all: with the fake player, keys sent to the cue
// text box as a user types them.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include "MessageBoxAnswerer.h"
#include "WindowFixture.h"
#include "app/TransportKeys.h"
#include "app/TransportKeysDialog.h"
#include "app/VideoPanelMenu.h"
#include "capture/CaptureState.h"
#include "capture/MarkSettings.h"

namespace {

class TransportTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // Must come first: it shows the form, which cannot become active before that, and stops
        // its timer, so the loop is checked only when a test calls tick().
        WindowFixture::SetUp();
        form.activateWindow();
        // Qt matches window shortcuts only while their window is active. Without this wait a key
        // could reach the text box as plain input, and the tests would fail for a reason of their
        // own.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        openVideo();
        form.InputEdit->setFocus();
        ASSERT_TRUE(form.InputEdit->hasFocus());
        player.statusText = QStringLiteral(u"正在播放");
        // Done last, so that whatever opening the video asked of the player is not counted among a
        // test's calls.
        player.calls.clear();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form.InputEdit, key, modifiers);
    }
    QString statusLine() const { return form.Label2->text().trimmed(); }
    QString plainFile() { return QString::fromUtf8(readBytes(form, file("NoFormattalk.srt"))); }
    QString boxes() const { return form.Edit1->text() + QStringLiteral(" | ") + form.Edit2->text(); }
    bool bothMarkButtons() const
    {
        return form.StartTimeButton->isEnabled() && form.EndTimeButton->isEnabled();
    }

    // The player at these seconds, its position text as it would show them.
    void standAt(double seconds)
    {
        const int whole = static_cast<int>(seconds);
        player.position = seconds;
        player.positionString =
            QStringLiteral("%1:%2").arg(whole / 60, 2, 10, QChar(u'0')).arg(whole % 60, 2, 10, QChar(u'0'));
    }
    void markAt(double start, double end)
    {
        standAt(start);
        form.StartTimeButton->click();
        standAt(end);
        form.EndTimeButton->click();
    }
    static QString speedCall(double factor) { return QStringLiteral("speed %1").arg(factor, 0, 'g', 17); }
    QAction* menuEntry(const QString& caption)
    {
        for (QAction* action : form.app().videoPanelMenu().actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }
};

TEST_F(TransportTest, EveryKeyActsWhileTheCueTextBoxHasTheFocusAndTypesNothing)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool playing;
        double speed;
        QString call;
    };
    const Case cases[] = {
        {"Ctrl+P while playing", Qt::Key_P, Qt::ControlModifier, true, 1, "pause"},
        {"Ctrl+P while paused", Qt::Key_P, Qt::ControlModifier, false, 1, "play"},
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, true, 1, "seek 18"},
        {"Alt+Right", Qt::Key_Right, Qt::AltModifier, true, 1, "seek 22"},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, true, 1, "seek 10"},
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier, false, 1, "seek 30"},
        {"Ctrl+Minus", Qt::Key_Minus, Qt::ControlModifier, true, 1.5, speedCall(1.4)},
        {"Ctrl+Equal", Qt::Key_Equal, Qt::ControlModifier, true, 1, speedCall(1.1)},
        {"Ctrl+Plus", Qt::Key_Plus, Qt::ControlModifier, true, 1, speedCall(1.1)},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, true, 0.5, speedCall(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(QStringLiteral("abc"));
        form.InputEdit->setCursorPosition(1);
        at(20, "00:20");
        if (c.playing)
            player.play();
        else
            player.pause();
        player.speedFactor = c.speed;
        player.calls.clear();
        press(c.key, c.modifiers);
        EXPECT_EQ(player.calls, QStringList{c.call});
        EXPECT_EQ(form.InputEdit->text(), QStringLiteral("abc"));
        EXPECT_EQ(form.InputEdit->cursorPosition(), 1) << "the key moved the caret";
    }
}

// The text holds the characters of the transport keys, such as P, minus, equals, plus and 0, but
// without Ctrl. They must arrive as text and leave the player and its speed alone.
TEST_F(TransportTest, TextTypedIntoTheCueBoxReachesItWhole)
{
    type(QString());
    const QString typed = QStringLiteral("Hello-World = 0 to 9: 1234567890 +-= PpQq");
    QTest::keyClicks(form.InputEdit, typed);
    EXPECT_EQ(form.InputEdit->text(), typed);
    EXPECT_EQ(player.calls, QStringList{});
    EXPECT_EQ(player.speedFactor, 1.0);
}

TEST_F(TransportTest, SpeedStepsByATenthFromHalfToTwiceAndTheStatusLineShowsIt)
{
    tick();
    EXPECT_EQ(statusLine(), QStringLiteral(u"正在播放"));
    QList<double> slower;
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Minus, Qt::ControlModifier);
        slower << player.speedFactor;
    }
    EXPECT_EQ(slower, (QList<double>{0.9, 0.8, 0.7, 0.6, 0.5, 0.5, 0.5}));
    EXPECT_EQ(statusLine(), QStringLiteral(u"正在播放  0.5倍速"));

    press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(player.speedFactor, 1.0);
    EXPECT_EQ(statusLine(), QStringLiteral(u"正在播放")) << "nothing said at the normal speed";

    QList<double> faster;
    for (int i = 0; i < 12; ++i) {
        press(Qt::Key_Equal, Qt::ControlModifier);
        faster << player.speedFactor;
    }
    EXPECT_EQ(faster, (QList<double>{1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0, 2.0, 2.0}));
    EXPECT_EQ(statusLine(), QStringLiteral(u"正在播放  2.0倍速"));

    // The speed stands beside what else the status line must say, and in the menu.
    player.statusText = QStringLiteral(u"已暂停");
    tick();
    EXPECT_EQ(statusLine(), QStringLiteral(u"已暂停  2.0倍速"));
    emit form.app().videoPanelMenu().aboutToShow();
    EXPECT_EQ(form.app().videoPanelMenu().speedEntry()->text(), QStringLiteral(u"当前速度：2.0 倍"));
}

TEST_F(TransportTest, EscapeAfterTheEndMarkTakesBackBothMarksAndTheNextCueCommitsNormally)
{
    markCue(QStringLiteral("one"));
    pressEnter();
    const QString before = boxes();
    const QString written = plainFile();
    ASSERT_EQ(before, QStringLiteral("00:00:02,501 | 00:00:00,000"));

    markAt(5, 6.5);
    at(6.54, "00:06");
    tick();  // looped back to 5
    ASSERT_EQ(player.position, 5);
    type(QStringLiteral("two"));
    ASSERT_FALSE(bothMarkButtons());
    player.calls.clear();
    at(5.5, "00:05");
    press(Qt::Key_Escape);

    EXPECT_EQ(boxes(), before);
    EXPECT_TRUE(bothMarkButtons());
    EXPECT_EQ(player.calls, QStringList{}) << "playback goes on where it is";
    EXPECT_EQ(form.InputEdit->text(), QStringLiteral("two"));
    for (const auto& [seconds, text] : {std::pair{6.6, "00:06"}, {8.0, "00:08"}}) {
        at(seconds, text);
        tick();
    }
    EXPECT_EQ(player.seekCount(), 0) << "the loop goes on";
    pressEnter();
    EXPECT_EQ(plainFile(), written) << "written after Escape";
    EXPECT_EQ(form.app().marks().CueCount, 1);

    // F9, F10 and Enter then make the next cue as they would have.
    at(9, "00:09");
    form.StartTimeButton->click();
    at(10.25, "00:10");
    form.EndTimeButton->click();
    pressEnter();
    EXPECT_EQ(plainFile(), written + QStringLiteral("2\r\n00:00:09,000 --> 00:00:10,250\r\ntwo\r\n\r\n"));
}

// The cue before ends at 2.5 s; a start taken before that (sought back, another video opened) must not
// send the player back to it at the old end.
TEST_F(TransportTest, AStartBeforeTheEndOfTheCueBeforeLoopsOnlyOnceItHasAnEndOfItsOwn)
{
    for (const char* video : {"", "other.mp4"}) {
        SCOPED_TRACE(video);
        markCue(QStringLiteral("one"));
        pressEnter();
        if (*video)
            openVideo(video);
        else
            press(Qt::Key_Left, Qt::AltModifier);  // from 2.501 to 0.501
        standAt(1.5);
        form.StartTimeButton->click();
        player.calls.clear();
        for (const double seconds : {2.6, 3.0, 3.4}) {
            standAt(seconds);
            tick();
        }
        EXPECT_EQ(player.seekCount(), 0) << player.calls.join(u',').toStdString();
        standAt(3.5);
        form.EndTimeButton->click();
        standAt(3.54);
        tick();
        // Back to the start mark: 1.5 s, or just after it for a new file's first cue.
        EXPECT_NEAR(static_cast<double>(form.app().marks().CueStart), 1.5, 0.0011);
        EXPECT_EQ(player.calls.filter(QStringLiteral("seek ")),
                  QStringList{QStringLiteral("seek %1").arg(static_cast<double>(form.app().marks().CueStart),
                                                            0, 'g', 17)});
        type(QStringLiteral("two"));
        pressEnter();
    }
}

TEST_F(TransportTest, EscapeBeforeTheFirstCueBringsBackTheZeroStart)
{
    at(3, "00:03");
    form.StartTimeButton->click();
    at(3.2, "00:03");
    form.StartTimeButton->click();  // taken again: Escape goes back to before the first
    ASSERT_EQ(form.Edit1->text(), QStringLiteral("00:00:03,200"));
    press(Qt::Key_Escape);
    EXPECT_EQ(boxes(), QStringLiteral("00:00:00,000 | 00:00:00,000"));
    EXPECT_EQ(form.app().marks().CueStart, 0);
    // The video plays on from where it was: the next start is where its press finds it.
    markAt(3.4, 5);
    type(QStringLiteral("one"));
    pressEnter();
    EXPECT_EQ(plainFile(), QStringLiteral("1\r\n00:00:03,400 --> 00:00:05,000\r\none\r\n\r\n"));
}

// Three moments at which Escape must change nothing: right after a commit, while the cue list is
// being edited, and after capture is resumed.
TEST_F(TransportTest, EscapeLeavesAloneWhatIsNoMarkOfTheCueBeingMade)
{
    markCue(QStringLiteral("one"));
    pressEnter();
    const QString committed = boxes();
    press(Qt::Key_Escape);
    EXPECT_EQ(boxes(), committed) << "nothing marked since the commit";

    // Marks are pending when editing begins, so Escape has something it could wrongly take back.
    markAt(5, 6);
    form.EditButton->click();  // editing the cue list: the boxes show the cue under the caret
    const QString editing = boxes();
    QTest::keyClick(form.UserRichEdit, Qt::Key_Escape);
    EXPECT_EQ(boxes(), editing);
    // Still disabled: Escape has not reopened marking in the middle of an edit.
    EXPECT_FALSE(form.StartTimeButton->isEnabled());

    form.ContinueButton->click();  // back to the last commit
    const QString resumed = boxes();
    press(Qt::Key_Escape);
    EXPECT_EQ(boxes(), resumed);
}

TEST_F(TransportTest, ReactionTimeMovesBothMarksBackIsStoredAndReadAtStart)
{
    const QList<QAction*> choices = form.app().videoPanelMenu().reactionTimeEntries();
    QStringList captions;
    for (QAction* choice : choices)
        captions << choice->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral(u"0 毫秒"), QStringLiteral(u"100 毫秒"),
                                     QStringLiteral(u"200 毫秒"), QStringLiteral(u"300 毫秒"),
                                     QStringLiteral(u"400 毫秒"), QStringLiteral(u"500 毫秒")}));
    EXPECT_TRUE(choices[0]->isChecked());

    choices[3]->trigger();
    EXPECT_EQ(QSettings(store.location(), QSettings::IniFormat).value(QStringLiteral("srtReactionTime")),
              QStringLiteral("300"));
    EXPECT_TRUE(choices[3]->isChecked());
    EXPECT_FALSE(choices[0]->isChecked());

    markAt(1, 2.5);
    EXPECT_EQ(boxes(), QStringLiteral("00:00:00,700 | 00:00:02,200"));
    EXPECT_EQ(form.app().marks().CueStart, 0.7L) << "the loop starts where the cue does";
    at(2.54, "00:02");
    tick();
    type(QStringLiteral("one"));
    pressEnter();
    // Right after the cue before, the start goes back no further than its end.
    markAt(2.301, 5);
    EXPECT_EQ(boxes(), QStringLiteral("00:00:02,201 | 00:00:04,700"));
    type(QStringLiteral("two"));
    pressEnter();
    // Committed before the loop passed the end: the next cue may start where this one ends, and its
    // end stays after its start, however soon it follows.
    markAt(4.8, 4.9);
    EXPECT_EQ(boxes(), QStringLiteral("00:00:04,700 | 00:00:04,701"));
    type(QStringLiteral("three"));
    pressEnter();
    EXPECT_EQ(plainFile(), QStringLiteral("1\r\n00:00:00,700 --> 00:00:02,200\r\none\r\n\r\n"
                                          "2\r\n00:00:02,201 --> 00:00:04,700\r\ntwo\r\n\r\n"
                                          "3\r\n00:00:04,700 --> 00:00:04,701\r\nthree\r\n\r\n"));

    // A window made afresh reads the stored choice.
    FakePlayer otherPlayer;
    TForm1 other{otherPlayer, nullptr, nullptr, store};
    EXPECT_EQ(other.app().markSettings().reactionTime(), 300);
    EXPECT_TRUE(other.app().videoPanelMenu().reactionTimeEntries()[3]->isChecked());

    // The reaction time passes in wall time: the video runs on by it times the speed.
    for (const auto& [speed, marks] :
         {std::pair{2.0, "00:00:09,400 | 00:00:11,400"}, {0.5, "00:00:29,850 | 00:00:31,850"}}) {
        SCOPED_TRACE(speed);
        player.speedFactor = speed;
        const double start = speed > 1 ? 10 : 30;
        markAt(start, start + 2);
        EXPECT_EQ(boxes(), QString::fromLatin1(marks));
        type(QStringLiteral("fast"));
        pressEnter();
    }
    player.speedFactor = 1;

    // Back to none: the marks are the presses.
    choices[0]->trigger();
    markAt(20, 21);
    EXPECT_EQ(boxes(), QStringLiteral("00:00:20,000 | 00:00:21,000"));
}

TEST_F(TransportTest, TheVideoPanelMenuListsEveryKeyAndActsAsTheKeyDoes)
{
    emit form.app().videoPanelMenu().aboutToShow();
    QStringList hotKeys;
    for (const QAction* entry : form.app().videoPanelMenu().hotKeyEntries())
        hotKeys << entry->text();
    EXPECT_EQ(hotKeys, (QStringList{QStringLiteral(u"本句起始时间\tF9"), QStringLiteral(u"本句终止时间\tF10"),
                                    QStringLiteral(u"修改\tF7"), QStringLiteral(u"继续\tF8")}));
    at(12, "00:12");
    form.app().videoPanelMenu().hotKeyEntries()[0]->trigger();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:12,000")) << "the F9 entry took the start";
    QTest::keyClick(form.InputEdit, Qt::Key_Escape);
    player.calls.clear();
    for (const TransportKey& key : TransportKeyTable()) {
        SCOPED_TRACE(key.caption.toStdString());
        QAction* entry = menuEntry(key.caption);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->shortcuts(), key.keys);
    }
    at(20, "00:20");
    menuEntry(QStringLiteral(u"前进 10 秒"))->trigger();
    menuEntry(QStringLiteral(u"减慢 0.1 倍"))->trigger();
    EXPECT_EQ(player.calls, (QStringList{"seek 30", speedCall(0.9)}));

    // A right click on the picture, which fills the panel, opens it there.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(100, 100),
                            form.Panel2->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(form.Panel2, &click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.app().videoPanelMenu().isVisible(); }, Deadline));
    EXPECT_EQ(form.app().videoPanelMenu().speedEntry()->text(), QStringLiteral(u"当前速度：0.9 倍"));
    form.app().videoPanelMenu().close();
}

// The keys dialog, opened from the menu, on the real settings store: each key pressed in a row's box
// becomes that row's key and is stored, a taken one is refused with a message and changes nothing.
TEST_F(TransportTest, TheKeysDialogStoresTheUsersOwnKeyAndRefusesOneThatIsTaken)
{
    form.app().videoPanelMenu().transportKeysEntry()->trigger();
    auto* dialog = form.findChild<TransportKeysDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->keyBoxes().size(), TransportKeyTable().size());
    QKeySequenceEdit* back10 = dialog->keyBoxes()[3];
    ASSERT_EQ(back10->objectName(), QStringLiteral("srtKeyBack10"));
    const QKeySequence altDown(Qt::ALT | Qt::Key_Down);
    EXPECT_EQ(back10->keySequence(), altDown);
    const auto stored = [this] {
        return QSettings(store.location(), QSettings::IniFormat).value(QStringLiteral("srtKeyBack10"));
    };
    const auto pressIn = [](QWidget* box, QKeyCombination key) {
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
    };

    hotKeys.desktopKeys = {Qt::ALT | Qt::SHIFT | Qt::Key_Left};
    struct Refused {
        QKeyCombination key;
        const char16_t* says;
    };
    const Refused refused[] = {
        {Qt::Key_F9, u"F9 已是热键（本句起始时间）。"},
        {Qt::CTRL | Qt::Key_P, u"Ctrl+P 已用于“暂停/继续播放”。"},
        {Qt::CTRL | Qt::Key_Plus, u"Ctrl++ 已用于“加快 0.1 倍”。"},  // the second key of one entry
        {Qt::ALT | Qt::SHIFT | Qt::Key_Left, u"Alt+Shift+Left 已被桌面或其他程序占用，按下时本程序收不到。"},
        {Qt::Key_A, u"A 用于输入和编辑文字，不能用作播放控制键。"},
        {Qt::SHIFT | Qt::Key_Up, u"Shift+Up 用于输入和编辑文字，不能用作播放控制键。"},
        {Qt::Key_Home, u"Home 用于输入和编辑文字，不能用作播放控制键。"},
        {Qt::CTRL | Qt::Key_C, u"Ctrl+C 用于输入和编辑文字，不能用作播放控制键。"},
        {Qt::CTRL | Qt::Key_Left, u"Ctrl+Left 用于输入和编辑文字，不能用作播放控制键。"},
        {Qt::CTRL | Qt::Key_Return, u"Ctrl+Return 用于输入和编辑文字，不能用作播放控制键。"},
        {Qt::CTRL | Qt::Key_Y, u"Ctrl+Y 用于输入和编辑文字，不能用作播放控制键。"},  // redo
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(QKeySequence(r.key).toString().toStdString());
        MessageBoxAnswerer answerer = MessageBoxAnswerer::pressEnter();
        pressIn(back10, r.key);
        EXPECT_EQ(answerer.texts, QStringList{QString::fromUtf16(r.says)});
        EXPECT_EQ(back10->keySequence(), altDown);
        EXPECT_EQ(form.app().transport().actions()[3]->shortcuts(), QList<QKeySequence>{altDown});
        EXPECT_FALSE(stored().isValid());
    }

    // Tab goes on to the next control, as in any dialog: it is no key to choose.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->keyBoxes()[2]->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(dialog->keyBoxes()[2]->hasFocus());
    EXPECT_EQ(form.app().transport().actions()[2]->shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_Right)});

    // A free key: stored, shown, and it seeks where the old one no longer does.
    {
        MessageBoxAnswerer answerer = MessageBoxAnswerer::pressEnter();
        pressIn(back10, Qt::ALT | Qt::Key_PageDown);
        EXPECT_EQ(answerer.texts, QStringList{});
    }
    EXPECT_EQ(stored(), QStringLiteral("Alt+PgDown"));
    EXPECT_EQ(back10->keySequence(), QKeySequence(Qt::ALT | Qt::Key_PageDown));
    dialog->close();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    at(20, "00:20");
    player.calls.clear();
    press(Qt::Key_PageDown, Qt::AltModifier);
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(player.calls, QStringList{"seek 10"});
    emit form.app().videoPanelMenu().aboutToShow();
    EXPECT_EQ(menuEntry(QStringLiteral(u"后退 10 秒"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_PageDown));

    // The old key is free again for another entry; a window made afresh reads both.
    form.app().videoPanelMenu().transportKeysEntry()->trigger();
    dialog = form.findChild<TransportKeysDialog*>();
    ASSERT_NE(dialog, nullptr);
    pressIn(dialog->keyBoxes()[4], Qt::ALT | Qt::Key_Down);
    pressIn(dialog->keyBoxes()[0], QKeyCombination(Qt::Key_Pause));  // types nothing, moves nothing
    EXPECT_EQ(QSettings(store.location(), QSettings::IniFormat).value(QStringLiteral("srtKeyPauseResume")),
              QStringLiteral("Pause"));
    {
        FakePlayer otherPlayer;
        TForm1 other{otherPlayer, nullptr, nullptr, store};
        EXPECT_EQ(other.app().transport().actions()[3]->shortcuts(),
                  QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_PageDown)});
        EXPECT_EQ(other.app().transport().actions()[4]->shortcuts(), QList<QKeySequence>{altDown});
    }

    // Its default back: the stored key goes, and the default is refused while another entry has it.
    auto* reset = dialog->findChild<QPushButton*>(QStringLiteral("srtKeyBack10Default"));
    ASSERT_NE(reset, nullptr);
    {
        MessageBoxAnswerer answerer = MessageBoxAnswerer::pressEnter();
        reset->click();
        EXPECT_EQ(answerer.texts, QStringList{QStringLiteral(u"Alt+Down 已用于“前进 10 秒”。")});
        EXPECT_EQ(stored(), QStringLiteral("Alt+PgDown"));
        dialog->findChild<QPushButton*>(QStringLiteral("srtKeyOn10Default"))->click();
        reset->click();
        EXPECT_EQ(answerer.texts.size(), 1);
    }
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(form.app().transport().actions()[3]->shortcuts(), QList<QKeySequence>{altDown});
    EXPECT_EQ(form.app().transport().actions()[4]->shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_Up)});
    EXPECT_EQ(dialog->keyBoxes()[3]->keySequence(), altDown);
    dialog->close();
}

}  // namespace
