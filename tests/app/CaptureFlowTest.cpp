// The capture cycle across its steps: what a commit, an open, the hot keys, showing and
// closing the window leave behind for the next cue.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <functional>
#include <vector>

#include "WindowFixture.h"
#include "app/FontOptionUnit.h"

namespace {

using CaptureFlowTest = WindowFixture;

TEST_F(CaptureFlowTest, AfterACommitPlaybackGoesOnAndTheNextCueLoopsOverItsOwnMarks)
{
    openVideo();
    markCue(QStringLiteral("one"));  // looped back once: the next cue starts at 2.501
    pressEnter();
    ASSERT_EQ(form.app().marks().CueCount, 1);
    ASSERT_EQ(player.position, 2.501);

    // The committed cue's stretch lies behind; no tick sends the player back into it.
    player.calls.clear();
    for (const auto& [seconds, text] : {std::pair{2.56, "00:02"}, {3.2, "00:03"}, {10.0, "00:10"}}) {
        at(seconds, text);
        tick();
    }
    EXPECT_EQ(player.seekCount(), 0) << player.calls.join(u',').toStdString();

    form.StartTimeButton->click();
    at(11, "00:11");
    form.EndTimeButton->click();
    at(11.04, "00:11");
    tick();
    EXPECT_EQ(player.calls.filter(QStringLiteral("seek ")), QStringList{"seek 10"});
}

// A commit empties the cue box for good, as setting its text does: undo brings back no
// committed cue, and the box's undo history does not grow with the session.
TEST_F(CaptureFlowTest, ACommitLeavesTheCueBoxNothingToUndo)
{
    openVideo();
    for (const char* text : {"one", "two"}) {
        markCue(QString());
        QTest::keyClicks(form.InputEdit, QString::fromLatin1(text));
        ASSERT_TRUE(form.InputEdit->isUndoAvailable());
        pressEnter();
        EXPECT_FALSE(form.InputEdit->isUndoAvailable()) << text;
        QTest::keyClick(form.InputEdit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form.InputEdit->text(), QString()) << text;
    }
    EXPECT_EQ(form.app().marks().CueCount, 2);
}

TEST_F(CaptureFlowTest, OpeningAVideoTakesMarksAfreshAndNumbersFromOne)
{
    // Both marks taken before any video was open leave the mark buttons disabled.
    at(1, "00:01");
    form.StartTimeButton->click();
    form.EndTimeButton->click();
    ASSERT_FALSE(form.StartTimeButton->isEnabled());
    openVideo("first.mp4");
    EXPECT_TRUE(form.StartTimeButton->isEnabled());
    EXPECT_TRUE(form.EndTimeButton->isEnabled());

    markCue(QStringLiteral("one"));
    pressEnter();
    markCue(QStringLiteral("two"));
    pressEnter();
    ASSERT_EQ(form.app().marks().CueCount, 2);

    openVideo("second.mp4");
    markCue(QStringLiteral("three"));
    pressEnter();
    EXPECT_EQ(readBytes(form, file("NoFormatsecond.srt")),
              QByteArray("1\r\n00:00:00,001 --> 00:00:02,500\r\nthree\r\n\r\n"));
}

TEST_F(CaptureFlowTest, EndMarkTakesTheFocusToTheCueTextFromWhereverItWas)
{
    openVideo();
    for (QWidget* holder :
         std::initializer_list<QWidget*>{form.BitBtn1, form.EditButton, form.ContinueButton}) {
        SCOPED_TRACE(holder->objectName().toStdString());
        at(1, "00:01");
        hotKey(HotKey::F9);
        holder->setFocus();
        ASSERT_EQ(form.focusWidget(), holder);
        at(2.5, "00:02");
        hotKey(HotKey::F10);
        EXPECT_EQ(form.focusWidget(), form.InputEdit);
        ASSERT_FALSE(form.EndTimeButton->isEnabled());
        type(QStringLiteral("cue"));
        pressEnter();
        ASSERT_TRUE(form.EndTimeButton->isEnabled());
    }
}

// From the start mark on, what is typed goes to the cue box, and a Space (the key that picks an input
// method's candidate) is text there: it never presses a mark button again, however the mark was made.
TEST_F(CaptureFlowTest, AfterTheStartMarkTypingGoesToTheCueBoxAndSpaceMarksNothing)
{
    openVideo();
    const std::vector<std::pair<const char*, std::function<void()>>> presses{
        {"F9", [&] { hotKey(HotKey::F9); }},
        {"click", [&] { QTest::mouseClick(form.StartTimeButton, Qt::LeftButton); }},
    };
    for (const auto& [how, press] : presses) {
        SCOPED_TRACE(how);
        form.BitBtn1->setFocus();
        at(1, "00:01");
        press();
        ASSERT_EQ(form.focusWidget(), form.InputEdit);
        const long double start = form.app().marks().CueStart;
        const QString startText = form.Edit1->text();
        at(3, "00:03");
        QTest::keyClicks(form.focusWidget(), QStringLiteral("zhong wen "));
        EXPECT_EQ(form.InputEdit->text(), QStringLiteral("zhong wen "));
        EXPECT_EQ(form.app().marks().CueStart, start);
        EXPECT_EQ(form.Edit1->text(), startText);
        // Enter commits only once the end is marked too.
        pressEnter();
        EXPECT_EQ(form.app().marks().CueCount, 0);
        form.InputEdit->setText(QString());
    }
    for (QPushButton* mark : {form.StartTimeButton, form.EndTimeButton})
        EXPECT_EQ(mark->focusPolicy(), Qt::NoFocus) << mark->objectName().toStdString();
    at(4, "00:04");
    hotKey(HotKey::F10);
    type(QStringLiteral("cue"));
    pressEnter();
    EXPECT_EQ(form.app().marks().CueCount, 1);
}

// The window reads the stored style when it is first shown, not when it is made.
TEST(WindowStyleStartup, ShowingTheWindowWritesFirstRunDefaultsAndShowsTheStoredStyle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("config/Cuewright.conf"));
    FakePlayer player;
    StyleStore store{config};

    {
        TForm1 fresh{player, nullptr, nullptr, store};
        EXPECT_FALSE(QFile::exists(config));
        fresh.show();
        EXPECT_EQ(QSettings(config, QSettings::IniFormat).value(QStringLiteral("srtDefault")).toString(),
                  QStringLiteral("1"));
    }

    {
        QSettings raw(config, QSettings::IniFormat);
        raw.setValue(QStringLiteral("srtDefault"), QStringLiteral("0"));
        raw.setValue(QStringLiteral("srtFontNameD"), QStringLiteral("Arial"));
        raw.setValue(QStringLiteral("srtFontSizeD"), QStringLiteral("31"));
    }
    TForm1 stored{player, nullptr, nullptr, store};
    EXPECT_NE(stored.app().fontOptions().PanelName->text(), QStringLiteral("Arial"));
    stored.show();
    EXPECT_EQ(stored.app().fontOptions().PanelName->text(), QStringLiteral("Arial"));
    EXPECT_EQ(stored.app().fontOptions().PanelSize->text(), QStringLiteral("31"));
}

}  // namespace
