#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/Unit1.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "capture/CaptureCycle.h"
#include "style/StylePrefix.h"
#include "style/StyleStore.h"
#include "subtitles/VideoOpener.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The main window with a fake player, shown, its timer stopped so each tick is the test's.
class MainWindowTest : public ::testing::Test {
protected:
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
        form.opener().open(path);
    }

    void at(double seconds, const char* positionString)
    {
        player.position = seconds;
        player.positionString = QString::fromLatin1(positionString);
    }

    void tick() { form.capture().Timer1Timer(); }
    void pressEnter() { QTest::keyClick(form.InputEdit, Qt::Key_Return); }
    void type(const QString& text) { form.InputEdit->setText(text); }

    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    FakePlayer player;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    TForm1 form{player, nullptr, nullptr, store};
};

TEST_F(MainWindowTest, ControlsAsDesigned)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Subwright"));
    EXPECT_EQ(form.size(), QSize(728, 504));
    EXPECT_EQ(form.StartTimeButton->geometry(), QRect(419, 76, 136, 38));
    EXPECT_EQ(form.InputEdit->geometry(), QRect(419, 135, 279, 28));
    EXPECT_EQ(form.Panel2->geometry(), QRect(32, 107, 355, 310));
    EXPECT_EQ(form.EditButton->parentWidget(), &form);
    EXPECT_EQ(form.StartTimeButton->text(), QStringLiteral(u"[F9]本句起始时间"));
    EXPECT_EQ(form.InputEdit->toolTip(), QStringLiteral(u"回车结束本句并自动保存"));
    EXPECT_EQ(form.Label5->text(), QStringLiteral("Cuewright  "));
    EXPECT_TRUE(form.Edit1->isReadOnly());
    EXPECT_FALSE(form.UserRichEdit->isVisible());
    EXPECT_TRUE(form.Panel3->isVisible());

    const QStringList help = form.Memo1->toPlainText().split(u'\n');
    ASSERT_EQ(help.size(), 18);
    EXPECT_EQ(help[0], QStringLiteral(u"                 说 明"));
    EXPECT_EQ(help[11], QStringLiteral(u"   带字体格式SRT文件。 "));
    EXPECT_EQ(help[17], QStringLiteral(u"   需删除pos()\\。"));

    // Enlarging the window moves and grows nothing.
    form.resize(1000, 700);
    EXPECT_EQ(form.StartTimeButton->geometry(), QRect(419, 76, 136, 38));
    EXPECT_EQ(form.Panel2->size(), QSize(355, 310));
    EXPECT_EQ(player.rect, QRect(0, 0, 355, 310));
}

TEST_F(MainWindowTest, TabOrderSkipsEverythingButTheButtonsAndTheCueBox)
{
    QWidget* expected[] = {form.OpenButton,  form.BitBtn1,    form.StartTimeButton, form.EndTimeButton,
                           form.InputEdit,   form.EditButton, form.ContinueButton};
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.OpenButton->setFocus();
    QStringList seen;
    for (int i = 0; i < 8; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        seen << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QStringList want;
    for (QWidget* w : expected)
        want << w->objectName();
    want << form.OpenButton->objectName();  // and round again
    EXPECT_EQ(seen, want);
}

TEST_F(MainWindowTest, OpenWithoutSubtitleFileResetsAndWritesNothing)
{
    openVideo("talk.final.mp4");
    EXPECT_EQ(form.state().SubtitlePath, file("talk.final.srt"));
    EXPECT_EQ(player.calls.mid(0, 2), QStringList({"url " + file("talk.final.mp4"), "stop"}));
    for (QWidget* box : std::initializer_list<QWidget*>{form.Edit1, form.Edit2})
        EXPECT_EQ(static_cast<QLineEdit*>(box)->text(), QStringLiteral("00:00:00,000"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("00:00:00,000"));
    EXPECT_FALSE(form.OpenButton->isEnabled());
    EXPECT_TRUE(form.StartTimeButton->isEnabled());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"talk.final.mp4"});
}

TEST_F(MainWindowTest, FirstStartMarkWhereverThePlayerStands)
{
    for (double position : {0.0, 3.5, 61.25}) {
        form.Edit1->setText(QStringLiteral("00:00:00,000"));
        at(position, "00:03");
        form.StartTimeButton->click();
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:00,001"));
        EXPECT_EQ(form.state().CueStart, static_cast<long double>(position) + 0.00101L);
    }
    form.Edit1->setText(QStringLiteral(" :0 "));
    form.StartTimeButton->click();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:00,001"));
    EXPECT_EQ(player.count("play"), 4);
}

TEST_F(MainWindowTest, SecondStartMarkReplacesTheFirst)
{
    openVideo();
    at(2, "00:02");
    form.StartTimeButton->click();
    at(4.5, "00:04");
    form.StartTimeButton->click();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:04,500"));
    EXPECT_EQ(form.state().CueStart, 4.5L);
}

TEST_F(MainWindowTest, PreviewLoopOnlyPastTheEnd)
{
    openVideo();
    at(1, "00:01");
    form.StartTimeButton->click();
    at(3, "00:03");
    form.EndTimeButton->click();
    EXPECT_FALSE(form.StartTimeButton->isEnabled());
    EXPECT_FALSE(form.EndTimeButton->isEnabled());
    player.calls.clear();

    tick();  // exactly at the end: no loop
    EXPECT_EQ(player.seekCount(), 0);
    at(3.04, "00:03");
    tick();
    EXPECT_EQ(player.calls, QStringList{"seek 1.00101"});
    EXPECT_EQ(form.state().NextCueStartText, QStringLiteral("00:00:03,040"));
    EXPECT_EQ(form.state().NextCueStart, static_cast<long double>(3.04));
    EXPECT_EQ(player.position, 1.00101);
}

TEST_F(MainWindowTest, TwoCommitsWriteBothFiles)
{
    openVideo();
    at(1, "00:01");
    form.StartTimeButton->click();
    at(2.5, "00:02");
    form.EndTimeButton->click();
    at(2.52, "00:02");
    tick();
    type(QStringLiteral(u"  你好  "));
    pressEnter();

    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:02,520"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:00,000"));
    EXPECT_TRUE(form.InputEdit->text().isEmpty());
    EXPECT_TRUE(form.StartTimeButton->isEnabled());
    EXPECT_EQ(player.position, 2.52);
    EXPECT_EQ(form.state().ResumePosition, static_cast<long double>(2.52));
    EXPECT_EQ(form.state().ResumeStartText, QStringLiteral("00:00:02,520"));

    form.StartTimeButton->click();
    at(4, "00:04");
    form.EndTimeButton->click();
    type(QStringLiteral("   "));  // blanks are text
    pressEnter();

    const QByteArray plain = "1\r\n00:00:00,001 --> 00:00:02,500\r\n  \xE4\xBD\xA0\xE5\xA5\xBD  \r\n\r\n"
                             "2\r\n00:00:02,520 --> 00:00:04,000\r\n   \r\n\r\n";
    EXPECT_EQ(readBytes(file("NoFormattalk.srt")), plain);
    QByteArray formatted = plain;
    formatted.replace("  \xE4\xBD\xA0\xE5\xA5\xBD  ", FullDefaultPrefix.toUtf8() + "  \xE4\xBD\xA0\xE5\xA5\xBD  </b>");
    formatted.replace("\r\n   \r\n", "\r\n" + FullDefaultPrefix.toUtf8() + "   </b>\r\n");
    EXPECT_EQ(readBytes(file("talk.srt")), formatted);
    EXPECT_EQ(form.state().CueCount, 2);
}

TEST_F(MainWindowTest, CommitWithoutAPassUsesTheLastSampledStart)
{
    openVideo();
    at(1, "00:01");
    form.StartTimeButton->click();
    form.EndTimeButton->click();  // paused right at the mark: the player never passes the end
    type(QStringLiteral("a"));
    pressEnter();
    EXPECT_EQ(form.Edit1->text(), QString());
    EXPECT_EQ(player.position, 0.0);
    EXPECT_EQ(form.state().CueCount, 1);
}

TEST_F(MainWindowTest, EnterCommitsOnlyWhileTyping)
{
    openVideo();
    type(QStringLiteral("a"));
    pressEnter();  // mark buttons enabled
    EXPECT_EQ(form.state().CueCount, 0);

    form.EndTimeButton->click();
    type(QString());
    pressEnter();  // nothing typed
    QTest::keyClick(form.InputEdit, Qt::Key_Space);  // another key
    EXPECT_EQ(form.state().CueCount, 0);
    EXPECT_FALSE(QFile::exists(file("talk.srt")));

    type(QStringLiteral("b"));
    QTest::keyClick(form.InputEdit, Qt::Key_Enter);  // the keypad's Enter commits too
    EXPECT_EQ(form.state().CueCount, 1);
}

TEST_F(MainWindowTest, HotKeysClickTheirButtonsOnlyWhileEnabled)
{
    openVideo();
    at(1, "00:01");
    form.WMHotKey(HotKey::F9);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:00,001"));
    EXPECT_EQ(form.focusWidget(), form.StartTimeButton);
    at(2, "00:02");
    form.WMHotKey(HotKey::F10);
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:02,000"));
    EXPECT_EQ(form.focusWidget(), form.InputEdit);

    player.calls.clear();
    at(5, "00:05");
    form.WMHotKey(HotKey::F9);
    form.WMHotKey(HotKey::F10);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:00,001"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:02,000"));
    EXPECT_TRUE(player.calls.isEmpty());
}

TEST_F(MainWindowTest, PreviewShowsTheTypedCueThenTheCommittedOne)
{
    openVideo();
    at(1, "00:01");
    form.StartTimeButton->click();
    at(2.5, "00:02");
    form.EndTimeButton->click();
    at(1.5, "00:01");  // the loop plays the stretch again
    type(QStringLiteral("Hello"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.overlays.value(1).contains(QStringLiteral("Hello")); }, 5000));
    type(QStringLiteral("Hello there"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return player.overlays.value(1).contains(QStringLiteral("Hello there")); }, 5000));
    EXPECT_EQ(player.overlays.value(0), QString());

    pressEnter();
    // The typed copy goes with the commit: the cue shows once, as the document's.
    EXPECT_EQ(player.overlays.value(1), QString());
    EXPECT_EQ(player.overlays.value(0).count(QStringLiteral("Hello there")), 1) << player.overlays.value(0).toStdString();
    EXPECT_EQ(player.overlays.value(0).count(u'\n'), 1) << player.overlays.value(0).toStdString();
}

TEST_F(MainWindowTest, TimerShowsStatusAndOnlyFullTimeCodes)
{
    player.statusText = QStringLiteral(u"正在播放");
    at(75.5, "01:15");
    tick();
    EXPECT_EQ(form.Label2->text(), QStringLiteral(u"正在播放") + QString(21, u' '));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("00:01:15,500"));
    at(0, "");
    tick();
    EXPECT_EQ(form.Label1->text(), QStringLiteral("00:01:15,500"));
    at(3723.25, "1:02:03");  // an 11-character code is not shown
    tick();
    EXPECT_EQ(form.Label1->text(), QStringLiteral("00:01:15,500"));
}

// While nothing plays and nothing is pending the tick rests; the player's news, a pending resume
// or a time box to tidy keep it or bring it back, and each of its ticks does what it always did.
TEST_F(MainWindowTest, TheTickRestsWhileNothingPlaysAndWakesForWhatItShows)
{
    const auto resting = [&] { return !form.Timer1->isActive(); };
    form.Timer1->start();
    ASSERT_TRUE(QTest::qWaitFor(resting, 5000)) << "paused: the tick rests";

    player.state = MediaPlayer::PlayStatePlaying;
    at(5, "00:05");
    player.changed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Label1->text() == QStringLiteral("00:00:05,000"); }, 5000));
    at(6, "00:06");
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Label1->text() == QStringLiteral("00:00:06,000"); }, 5000))
        << "playing: every tick runs";
    EXPECT_TRUE(form.Timer1->isActive());

    player.state = 0;  // paused
    player.changed();
    ASSERT_TRUE(QTest::qWaitFor(resting, 5000));

    // A resume waits for the player to play, and the tick keeps asking until it does.
    form.state().SeekPending = true;
    form.state().ResumePosition = 3;
    player.changed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.count("play") >= 3; }, 5000));
    EXPECT_TRUE(form.Timer1->isActive());
    player.state = MediaPlayer::PlayStatePlaying;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.state().SeekPending; }, 5000));
    player.state = 0;
    ASSERT_TRUE(QTest::qWaitFor(resting, 5000));

    form.Edit2->setText(QStringLiteral(":0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Edit2->text() == QStringLiteral("00:00:00,000"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(resting, 5000));
}

TEST_F(MainWindowTest, CloseReleasesThePlayerAndNothingTouchesItAfter)
{
    form.close();
    EXPECT_EQ(player.calls, QStringList{"release"});
    form.Timer1->start();
    QTest::qWait(20);
    form.WMHotKey(HotKey::F9);
    form.resize(800, 600);
    EXPECT_EQ(player.calls, QStringList{"release"});
}

}  // namespace
