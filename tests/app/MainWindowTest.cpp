#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "WindowFixture.h"
#include "capture/TimeCode.h"
#include "style/AssScript.h"
#include "style/StylePrefix.h"
#include "support/ModalWatcher.h"

namespace {

using MainWindowTest = WindowFixture;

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
    // The mark buttons are pressed by their keys or the mouse and never hold the keyboard.
    QWidget* expected[] = {form.OpenButton, form.BitBtn1, form.InputEdit, form.EditButton,
                           form.ContinueButton};
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.OpenButton->setFocus();
    QStringList seen;
    for (int i = 0; i < 6; ++i) {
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
    EXPECT_EQ(form.app().names().SubtitlePath, file("talk.final.srt"));
    EXPECT_EQ(player.calls.mid(0, 2), QStringList({"url " + file("talk.final.mp4"), "stop"}));
    for (QWidget* box : std::initializer_list<QWidget*>{form.Edit1, form.Edit2})
        EXPECT_EQ(static_cast<QLineEdit*>(box)->text(), QStringLiteral("00:00:00,000"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("00:00:00,000"));
    EXPECT_FALSE(form.OpenButton->isEnabled());
    EXPECT_TRUE(form.StartTimeButton->isEnabled());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"talk.final.mp4"});
}

TEST_F(MainWindowTest, AFileThePlayerCannotPlayLeavesTheOpenButtonEnabled)
{
    openVideo("notes.txt");
    EXPECT_FALSE(form.OpenButton->isEnabled());
    player.failed = true;  // the player finds out once it has tried
    form.Timer1->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.OpenButton->isEnabled(); }, 5000));
    player.failed = false;
    openVideo("talk.mp4");
    player.statusText =
        QStringLiteral("ticked");  // seen once the ticks have run, which must leave the button off
    player.changed();              // the player's news wakes the tick
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Label2->text().startsWith(player.statusText); }, 5000));
    form.Timer1->stop();
    EXPECT_FALSE(form.OpenButton->isEnabled());
    EXPECT_EQ(form.app().names().SubtitlePath, file("talk.srt"));
}

// A new file's first cue starts at 00:00:00,001 only when its press starts the video from its beginning;
// where the video already plays, or stands paused further on, the start is where the press found it.
TEST_F(MainWindowTest, FirstStartMarkAt0001OnlyWhereThePressStartsTheVideo)
{
    struct Case {
        const char* shown;
        double position;
        const char* positionText;
        bool playing;
        const char* start;
        long double cueStart;
    };
    const Case cases[] = {
        {"00:00:00,000", 0, "00:00", false, "00:00:00,001", 0.00101L},
        {" :0 ", 0, "00:00", false, "00:00:00,001", 0.00101L},
        {"00:00:00,000", 3.5, "00:03", true, "00:00:03,500", 3.5L},
        {"00:00:00,000", 3.5, "00:03", false, "00:00:03,500", 3.5L},
        {"00:00:00,000", 61.25, "01:01", true, "00:01:01,250", 61.25L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " at " + std::to_string(c.position) +
                     (c.playing ? " playing" : ""));
        form.app().capture().ForgetMarks();
        form.app().session().setStartText(QString::fromLatin1(c.shown));
        at(c.position, c.positionText);
        if (c.playing)
            player.play();
        else
            player.pause();
        player.calls.clear();
        form.StartTimeButton->click();
        EXPECT_EQ(form.Edit1->text(), QString::fromLatin1(c.start));
        EXPECT_EQ(form.app().marks().CueStart, c.cueStart);
        EXPECT_EQ(player.count("play"), 1);
    }
}

TEST_F(MainWindowTest, SecondStartMarkReplacesTheFirst)
{
    openVideo();
    at(2, "00:02");
    form.StartTimeButton->click();
    at(4.5, "00:04");
    form.StartTimeButton->click();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:04,500"));
    EXPECT_EQ(form.app().marks().CueStart, 4.5L);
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
    EXPECT_EQ(player.calls, QStringList{"seek 1"});
    // The next cue starts right after this one ends, however far past the end the tick came.
    EXPECT_EQ(form.app().marks().NextCueStartText, QStringLiteral("00:00:03,001"));
    EXPECT_EQ(form.app().marks().NextCueStart, 3.001L);
    EXPECT_EQ(player.position, 1);
}

TEST_F(MainWindowTest, TwoCommitsWriteBothFiles)
{
    openVideo();
    at(0, "00:00");
    form.StartTimeButton->click();
    at(2.5, "00:02");
    form.EndTimeButton->click();
    at(2.52, "00:02");
    tick();
    type(QStringLiteral(u"  你好  "));
    pressEnter();

    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:02,501"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:00,000"));
    EXPECT_TRUE(form.InputEdit->text().isEmpty());
    EXPECT_TRUE(form.StartTimeButton->isEnabled());
    EXPECT_EQ(player.position, 2.501);
    EXPECT_EQ(form.app().marks().ResumePosition, static_cast<long double>(2.501));
    EXPECT_EQ(form.app().marks().ResumeStartText, QStringLiteral("00:00:02,501"));

    form.StartTimeButton->click();
    at(4, "00:04");
    form.EndTimeButton->click();
    type(QStringLiteral("   "));  // blanks are text
    pressEnter();

    const QByteArray plain =
        "1\r\n00:00:00,001 --> 00:00:02,500\r\n  \xE4\xBD\xA0\xE5\xA5\xBD  \r\n\r\n"
        "2\r\n00:00:02,501 --> 00:00:04,000\r\n   \r\n\r\n";
    EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")), plain);
    QByteArray formatted = plain;
    formatted.replace("  \xE4\xBD\xA0\xE5\xA5\xBD  ",
                      FullDefaultPrefix.toUtf8() + "  \xE4\xBD\xA0\xE5\xA5\xBD  </b>");
    formatted.replace("\r\n   \r\n", "\r\n" + FullDefaultPrefix.toUtf8() + "   </b>\r\n");
    EXPECT_EQ(readBytes(form, file("talk.srt")), formatted);
    EXPECT_EQ(form.app().marks().CueCount, 2);
}

TEST_F(MainWindowTest, CommitWithoutAPassStartsTheNextCueAtTheEnd)
{
    openVideo();
    at(1, "00:01");
    form.StartTimeButton->click();
    at(2, "00:02");
    form.EndTimeButton->click();  // paused right at the mark: the player never passes the end
    type(QStringLiteral("a"));
    pressEnter();
    EXPECT_EQ(form.app().marks().CueCount, 1);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:02,000"));
    EXPECT_EQ(player.position, 2.0) << "the player must not be sent back to the start of the video";

    // A cue ended and committed before any pass does not go back to the previous cue's pass.
    form.StartTimeButton->click();
    at(3.5, "00:03");
    form.EndTimeButton->click();
    at(3.54, "00:03");
    tick();
    type(QStringLiteral("b"));
    pressEnter();
    ASSERT_EQ(form.Edit1->text(), QStringLiteral("00:00:03,501"));
    at(4.8, "00:04");
    form.StartTimeButton->click();
    at(6, "00:06");
    form.EndTimeButton->click();
    type(QStringLiteral("c"));
    pressEnter();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:06,000"));
    EXPECT_EQ(player.position, 6.0);
}

TEST_F(MainWindowTest, EnterCommitsOnlyWhileTyping)
{
    openVideo();
    type(QStringLiteral("a"));
    pressEnter();  // mark buttons enabled
    EXPECT_EQ(form.app().marks().CueCount, 0);

    at(1, "00:01");
    form.StartTimeButton->click();
    at(2, "00:02");
    form.EndTimeButton->click();
    type(QString());
    pressEnter();                                    // nothing typed
    QTest::keyClick(form.InputEdit, Qt::Key_Space);  // another key
    EXPECT_EQ(form.app().marks().CueCount, 0);
    form.app().documents().waitForSaves();
    EXPECT_FALSE(QFile::exists(file("talk.srt")));

    type(QStringLiteral("b"));
    QTest::keyClick(form.InputEdit, Qt::Key_Enter);  // the keypad's Enter commits too
    EXPECT_EQ(form.app().marks().CueCount, 1);
}

// Marks that would give a time line SRT readers cannot take: Enter commits nothing, says why,
// keeps the text and lets the marks be taken anew.
TEST_F(MainWindowTest, EnterWithoutValidMarksCommitsNothing)
{
    struct Case {
        const char* what;
        bool openFirst;
        double start, end;  // positions at F9 and F10; a negative start skips F9
        const char* startString;
        const char* endString;
    };
    const Case cases[] = {
        {"no video open", false, 1, 2, "", ""},
        {"F10 before F9 after opening", true, -1, 0, "", ""},
        {"a video that cannot be played", true, 0, 0, "", ""},
        // After an earlier cue, so the start mark is read from the player.
        {"zero length", true, 5, 5, "00:05", "00:05"},
        {"end before start", true, 5, 4, "00:05", "00:04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        FakePlayer fake;
        TForm1 window{fake, nullptr, nullptr, store};
        window.show();
        window.Timer1->stop();
        const QString video = folder.filePath(QStringLiteral("v.mp4"));
        if (c.openFirst) {
            QFile(video).open(QIODevice::WriteOnly);
            window.app().opener().open(video);
        }
        if (c.start > 0)
            window.app().session().setStartText(QStringLiteral("00:00:01,000"));
        if (c.start >= 0) {
            fake.position = c.start;
            fake.positionString = QString::fromLatin1(c.startString);
            window.StartTimeButton->click();
            if (QString::fromLatin1(c.startString).isEmpty() && c.openFirst)
                window.app().session().setStartText(
                    QStringLiteral(",000"));  // what a mark on an empty player gives
        }
        fake.position = c.end;
        fake.positionString = QString::fromLatin1(c.endString);
        window.EndTimeButton->click();
        window.InputEdit->setText(QStringLiteral("kept"));
        QTest::keyClick(window.InputEdit, Qt::Key_Return);

        EXPECT_EQ(window.app().marks().CueCount, 0);
        EXPECT_TRUE(window.app().documents().plain().isEmpty());
        window.app().documents().waitForSaves();
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("NoFormatv.srt"))));
        EXPECT_EQ(window.InputEdit->text(), QStringLiteral("kept"));
        EXPECT_TRUE(window.StartTimeButton->isEnabled());
        EXPECT_TRUE(window.EndTimeButton->isEnabled());
        EXPECT_TRUE(window.Label2->text().contains(QStringLiteral(u"本句未保存")))
            << window.Label2->text().toStdString();

        // Marks taken anew commit the kept text, and the notice goes.
        fake.position = 7;
        fake.positionString = QStringLiteral("00:07");
        window.StartTimeButton->click();
        EXPECT_FALSE(window.Label2->text().contains(QStringLiteral(u"本句未保存")));
        fake.position = 8.5;
        fake.positionString = QStringLiteral("00:08");
        window.EndTimeButton->click();
        QTest::keyClick(window.InputEdit, Qt::Key_Return);
        EXPECT_EQ(window.app().marks().CueCount, 1);
        const QStringList lines = window.app().documents().plain().lines();
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" --> 00:00:08,500"))) << lines[1].toStdString();
        EXPECT_EQ(lines[2], QStringLiteral("kept"));
    }
}

TEST_F(MainWindowTest, EnterInEditModeCommitsNothing)
{
    openVideo();
    commitCue(QStringLiteral("one"));
    ASSERT_EQ(form.app().marks().CueCount, 1);

    form.EditButton->click();
    form.UserRichEdit->moveCursor(QTextCursor::Start);
    form.UserRichEdit->moveCursor(QTextCursor::Down);  // onto the time line: the boxes show that cue
    QTest::keyClick(form.UserRichEdit, Qt::Key_Right);
    type(QStringLiteral("stray"));
    pressEnter();
    EXPECT_EQ(form.app().marks().CueCount, 1);
    EXPECT_EQ(form.app().documents().plain().lines().size(), 4);
    EXPECT_FALSE(form.StartTimeButton->isEnabled()) << "the mark buttons stay off while the list is shown";
    EXPECT_TRUE(form.app().session().editing());
}

// Qt's line edit keeps line ends on paste; each would split the cue block in both files.
TEST_F(MainWindowTest, LineBreaksInTheCueTextBecomeBlanks)
{
    struct Case {
        QString reaching;  // what a paste, drop or input method puts into the box
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a  b")},
        {QStringLiteral("one\n"), QStringLiteral("one ")},
        {QStringLiteral("x\ry"), QStringLiteral("x y")},
        {QStringLiteral(u"甲\u2028乙\u2029丙"), QStringLiteral(u"甲 乙 丙")},
    };
    openVideo();
    for (const Case& c : cases) {
        form.InputEdit->clear();
        form.InputEdit->insert(QStringLiteral("<"));
        form.InputEdit->insert(c.reaching);  // as a paste inserts at the caret
        form.InputEdit->insert(QStringLiteral(">"));
        EXPECT_EQ(form.InputEdit->text(), u'<' + c.shown + u'>');
    }
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("p\nq"));
    form.InputEdit->clear();
    QApplication::sendEvent(form.InputEdit, &composed);
    EXPECT_EQ(form.InputEdit->text(), QStringLiteral("p q"));

    at(1, "00:01");
    form.StartTimeButton->click();
    at(2, "00:02");
    form.EndTimeButton->click();
    form.InputEdit->clear();
    form.InputEdit->insert(QStringLiteral("one\n"));
    pressEnter();
    const QStringList plain = form.app().documents().plain().lines();
    const QStringList formatted = form.app().documents().formatted().lines();
    ASSERT_EQ(plain.size(), 4);
    ASSERT_EQ(formatted.size(), 4);
    EXPECT_EQ(plain[2], QStringLiteral("one "));
    EXPECT_EQ(formatted[2], FullDefaultPrefix + QStringLiteral("one </b>"));
}

// Answers the first message box (or folder dialog) that opens with the named button (or folder).
class Answerer {
public:
    explicit Answerer(QString answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    questions << box->text();
                    for (QAbstractButton* b : box->buttons()) {
                        if (b->text() == m_answer)
                            b->click();
                    }
                } else if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    dialog->setDirectory(folder);
                    QMetaObject::invokeMethod(dialog, "accept");
                }
            }
        });
        m_timer.start();
    }

    QString folder;  // what a folder dialog is given
    QStringList questions;

private:
    QString m_answer;
    QTimer m_timer;
};

// Both files fail to save in one commit: one box names both, and it opens only once the commit is
// done, so nothing (a hot key, a click) can act on documents that are half changed.
TEST_F(MainWindowTest, SaveFailuresOfACommitMakeOneBoxAfterIt)
{
    openVideo();
    QDir(dir.path()).mkdir(QStringLiteral("talk.srt"));  // a folder where each file should go
    QDir(dir.path()).mkdir(QStringLiteral("NoFormattalk.srt"));
    at(1, "00:01");
    form.StartTimeButton->click();
    at(2, "00:02");
    form.EndTimeButton->click();
    type(QStringLiteral("one"));
    ModalWatcher boxes;
    pressEnter();
    EXPECT_EQ(boxes.texts, QStringList()) << "no box inside the commit";
    EXPECT_EQ(form.app().documents().plain().lineCount(), 4);
    EXPECT_EQ(form.app().documents().formatted().lineCount(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(file("talk.srt"))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(file("NoFormattalk.srt"))) << boxes.texts[0].toStdString();
    EXPECT_EQ(boxes.texts[0].count(u'\n'), 1) << "one line a file";
}

// A save failed and the cue is only in memory: closing asks what to do with it, and each answer keeps its
// word.
TEST_F(MainWindowTest, ClosingWithFilesBehindAsksFirst)
{
    struct Case {
        QString answer;
        bool closes;
        bool savedInPlace;
        bool savedElsewhere;
    };
    const Case cases[] = {
        {QStringLiteral(u"取消"), false, false, false},
        {QStringLiteral(u"重新保存"), true, true, false},
        {QStringLiteral(u"保存到其他文件夹…"), true, false, true},
        {QStringLiteral(u"不保存，退出"), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        QTemporaryDir folder, other;
        FakePlayer fake;
        TForm1 window{fake, nullptr, nullptr, store};
        window.show();
        window.Timer1->stop();
        const QString video = folder.filePath(QStringLiteral("talk.mp4"));
        QFile(video).open(QIODevice::WriteOnly);
        window.app().opener().open(video);
        const QString plain = folder.filePath(QStringLiteral("NoFormattalk.srt"));
        QDir(folder.path()).mkdir(QStringLiteral("NoFormattalk.srt"));
        window.StartTimeButton->click();  // at 0: the press that starts the video
        fake.position = 2;
        fake.positionString = QStringLiteral("00:02");
        window.EndTimeButton->click();
        window.InputEdit->setText(QStringLiteral("one"));
        {
            ModalWatcher report;
            QTest::keyClick(window.InputEdit, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !report.texts.isEmpty(); }, 5000));
        }
        ASSERT_TRUE(QDir(plain).removeRecursively());  // the way is free again

        Answerer answerer(c.answer);
        answerer.folder = other.path();
        window.close();
        ASSERT_EQ(answerer.questions.size(), 1);
        EXPECT_TRUE(answerer.questions[0].contains(plain)) << answerer.questions[0].toStdString();
        EXPECT_FALSE(answerer.questions[0].contains(folder.filePath(QStringLiteral("talk.srt"))))
            << "the formatted file was written";
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(fake.released, c.closes);
        EXPECT_EQ(QFile::exists(plain), c.savedInPlace);
        EXPECT_EQ(QFile::exists(QDir(other.path()).filePath(QStringLiteral("NoFormattalk.srt"))),
                  c.savedElsewhere);
        EXPECT_EQ(QFile::exists(QDir(other.path()).filePath(QStringLiteral("talk.srt"))), c.savedElsewhere);
        if (c.savedInPlace) {
            EXPECT_EQ(readBytes(form, plain),
                      QByteArray("1\r\n00:00:00,001 --> 00:00:02,000\r\none\r\n\r\n"));
        }
    }
}

TEST_F(MainWindowTest, ClosingWithEverythingWrittenAsksNothing)
{
    openVideo();
    commitCue(QStringLiteral("one"));
    Answerer answerer(QStringLiteral(u"取消"));
    form.close();
    EXPECT_EQ(answerer.questions, QStringList());
    EXPECT_TRUE(player.released);
}

TEST_F(MainWindowTest, HotKeysClickTheirButtonsOnlyWhileEnabled)
{
    openVideo();
    at(0, "00:00");
    hotKey(HotKey::F9);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:00,001"));
    EXPECT_EQ(form.focusWidget(), form.InputEdit);
    at(2, "00:02");
    hotKey(HotKey::F10);
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:02,000"));
    EXPECT_EQ(form.focusWidget(), form.InputEdit);

    player.calls.clear();
    at(5, "00:05");
    hotKey(HotKey::F9);
    hotKey(HotKey::F10);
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
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return player.overlays.value(1).contains(QStringLiteral("Hello")); }, 5000));
    type(QStringLiteral("Hello there"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return player.overlays.value(1).contains(QStringLiteral("Hello there")); }, 5000));
    EXPECT_EQ(player.overlays.value(0), QString());

    pressEnter();
    // The typed copy goes with the commit: the cue shows once, as the document's.
    EXPECT_EQ(player.overlays.value(1), QString());
    EXPECT_EQ(player.overlays.value(0).count(QStringLiteral("Hello there")), 1)
        << player.overlays.value(0).toStdString();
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

TEST_F(MainWindowTest, ThePositionDisplayIsSizedToItsText)
{
    const auto shows = [&](const QString& text) {
        return QTest::qWaitFor(
            [&] { return form.Label1->text() == text && form.Label1->size() == form.Label1->sizeHint(); },
            5000);
    };
    form.Timer1->start();
    // Paused with no position the display keeps its text, here a short one ...
    at(0, "");
    form.app().session().setPositionText(QStringLiteral("9:59"));
    player.changed();
    EXPECT_TRUE(shows(QStringLiteral("9:59")));
    // ... and playing, its size follows each time code of another form.
    at(75.5, "01:15");
    player.play();
    EXPECT_TRUE(shows(QStringLiteral("00:01:15,500")));
    at(3723.25, "01:02:03");
    EXPECT_TRUE(shows(QStringLiteral("01:02:03,250")));
}

// While nothing plays and nothing is pending the tick rests; the player's news, a pending resume
// or a time box to tidy keep it or bring it back, and each of its ticks does what it always did.
TEST_F(MainWindowTest, TheTickRestsWhileNothingPlaysAndWakesForWhatItShows)
{
    const auto resting = [&] { return !form.Timer1->isActive(); };
    form.Timer1->start();
    ASSERT_TRUE(QTest::qWaitFor(resting, 5000)) << "paused: the tick rests";

    at(5, "00:05");
    player.play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Label1->text() == QStringLiteral("00:00:05,000"); }, 5000));
    at(6, "00:06");
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Label1->text() == QStringLiteral("00:00:06,000"); }, 5000))
        << "playing: every tick runs";
    EXPECT_TRUE(form.Timer1->isActive());

    player.pause();
    ASSERT_TRUE(QTest::qWaitFor(resting, 5000));

    // A resume waits for the player to play (here, a file still opening), and the tick keeps asking
    // until it does.
    player.startOpening();
    form.app().marks().SeekPending = true;
    form.app().marks().ResumePosition = 3;
    player.changed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.count("play") >= 3; }, 5000));
    EXPECT_TRUE(form.Timer1->isActive());
    player.finishOpening();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.app().marks().SeekPending; }, 5000));
    player.pause();
    ASSERT_TRUE(QTest::qWaitFor(resting, 5000));

    form.app().session().setEndText(QStringLiteral(":0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Edit2->text() == QStringLiteral("00:00:00,000"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(resting, 5000));
}

// While the video plays the tick comes when what it does can change, never after: the loop's turn and a
// preview cue's start or end to the millisecond (at the player's speed), a pending resume at once, and at
// least every 20 ms otherwise. The fake's position stands still, so each tick sets the same wait.
TEST_F(MainWindowTest, WhilePlayingTheTickComesWhenItsOutcomeCanChangeNeverLater)
{
    openVideo();
    commitCue(QStringLiteral("Hello"));  // shown over the video from 0.001 s to 2 s
    player.play();
    player.calls.clear();
    struct Case {
        const char* name;
        double position, speed;
        long double cueStart, cueEnd;
        MediaPlayer::FrameReading frame;
        bool resumePending;
        int wait;  // ms
    };
    const Case cases[] = {
        {"nothing due", 10, 1, 0, 0, {}, false, 20},
        {"the loop's end 12.3 ms on", 10, 1, 8, 10.0123L, {}, false, 12},
        {"the same at twice the speed", 10, 2, 8, 10.0123L, {}, false, 6},
        {"the end's frame on screen: the turn comes a seek's lead before the next",
         10.0145,
         1,
         8,
         10.035L,
         {10, 0.04},
         false,
         15},
        {"a cue of the preview ends 9.5 ms on", 1.99, 1, 0, 0, {}, false, 9},
        {"a resume pending", 10, 1, 0, 0, {}, true, 1},
    };
    for (const Case& c : cases) {
        form.Timer1->stop();
        at(c.position, "00:10");
        player.speedFactor = c.speed;
        player.frame = c.frame;
        form.app().marks().CueStart = c.cueStart;
        form.app().marks().CueEnd = c.cueEnd;
        form.app().marks().SeekPending = c.resumePending;
        form.app().marks().ResumePosition = c.position;
        if (c.resumePending)
            player.startOpening();    // a resume waits for the player to play
        form.Timer1->setInterval(3);  // a wait no case sets
        form.Timer1->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.Timer1->interval() == c.wait; }, Deadline))
            << c.name << ": waits " << form.Timer1->interval() << " ms";
        if (!c.resumePending) {
            EXPECT_EQ(player.seekCount(), 0) << c.name << ": no loop yet";
        }
    }
}

// An input is handled after the tick that was due before it: F8 takes the position display's text as the
// start, and it is the position at the press, not at the last frame.
TEST_F(MainWindowTest, AnInputSeesTheTickThatWasDueBeforeIt)
{
    openVideo();
    form.Timer1->start();
    const std::function<void()> presses[] = {
        [&] { hotKey(HotKey::F8); },
        [&] { QTest::mouseClick(form.ContinueButton, Qt::LeftButton); },
    };
    double position = 5;
    for (const auto& press : presses) {
        at(position, "00:05");
        player.play();  // F8 pauses
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return form.Label1->text() == TimeCodeFromSeconds(position); }, Deadline));
        position += 0.25;
        at(position, "00:05");  // moved on between frames: the player says nothing
        press();
        EXPECT_EQ(form.Edit1->text(), TimeCodeFromSeconds(position));
        position += 0.25;
    }
}

TEST_F(MainWindowTest, CloseReleasesThePlayerAndNothingTouchesItAfter)
{
    player.play();  // a tick would go on while the video plays
    player.calls.clear();
    form.close();
    EXPECT_EQ(player.calls, QStringList{"release"});
    int ticks = 0;
    QObject::connect(form.Timer1, &QTimer::timeout, [&] { ++ticks; });
    form.Timer1->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }, Deadline));
    EXPECT_FALSE(form.Timer1->isActive()) << "after the close the tick rests for good";
    form.WMHotKey(HotKey::F9);
    form.resize(800, 600);
    EXPECT_EQ(player.calls, QStringList{"release"});
}

}  // namespace
