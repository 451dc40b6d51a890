// A player operation that fails: the handler stops at that step, what it did before stays
// done, and the error shows in the standard error box, or is dropped where the handler drops it.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include "WindowFixture.h"
#include "subtitles/CueListWidget.h"
#include "support/ModalWatcher.h"

namespace {

class PlayerFailureTest;

struct FailureCase {
    const char* name;
    const char* operation;                // the failing one, as FakePlayer names it
    void (*arrange)(PlayerFailureTest&);  // with the player still working
    void (*act)(PlayerFailureTest&);
    bool reported;                      // false: the handler drops its errors
    void (*check)(PlayerFailureTest&);  // the steps before the failure done, none after it
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayerFailureTest : public WindowFixture, public ::testing::WithParamInterface<FailureCase> {
public:
    using WindowFixture::at;
    using WindowFixture::dir;
    using WindowFixture::file;
    using WindowFixture::form;
    using WindowFixture::markCue;
    using WindowFixture::openVideo;
    using WindowFixture::player;
    using WindowFixture::pressEnter;

    // A video open and one cue committed.
    void commitOne()
    {
        openVideo();
        markCue(QStringLiteral("one"));
        pressEnter();
        ASSERT_EQ(form.app().marks().CueCount, 1);
    }
    void editList()
    {
        commitOne();
        form.EditButton->click();
        ASSERT_TRUE(form.UserRichEdit->isVisible());
    }
    void expectStillEditing()
    {
        EXPECT_TRUE(form.UserRichEdit->isVisible());
        EXPECT_TRUE(form.app().session().editing());
        EXPECT_FALSE(form.StartTimeButton->isEnabled());
        EXPECT_FALSE(form.EndTimeButton->isEnabled());
    }
};

const QByteArray FirstCue = "1\r\n00:00:00,001 --> 00:00:02,500\r\none\r\n\r\n";

const FailureCase Cases[] = {
    {"StartMarkPlay", "play", [](PlayerFailureTest& t) { t.openVideo(); },
     [](PlayerFailureTest& t) {
         t.at(1, "00:01");
         t.form.StartTimeButton->click();
     },
     true,
     [](PlayerFailureTest& t) {
         EXPECT_EQ(t.form.Edit1->text(), QStringLiteral("00:00:00,000"));
         EXPECT_EQ(t.form.app().marks().CueStart, 0);
     }},
    {"CommitSeek", "seek",
     [](PlayerFailureTest& t) {
         t.openVideo();
         t.markCue(QStringLiteral("one"));
     },
     [](PlayerFailureTest& t) { t.pressEnter(); }, true,
     [](PlayerFailureTest& t) {
         EXPECT_EQ(readBytes(t.form, t.file("NoFormattalk.srt")), FirstCue);
         EXPECT_TRUE(readBytes(t.form, t.file("talk.srt")).endsWith("one</b>\r\n\r\n"));
         EXPECT_TRUE(t.form.InputEdit->text().isEmpty());
         EXPECT_TRUE(t.form.StartTimeButton->isEnabled());
         EXPECT_EQ(t.player.position, 0.00101) << "the player stays where the loop put it";
         EXPECT_EQ(t.form.app().marks().ResumePosition, 0) << "nothing after the seek";
     }},
    {"EditPause", "pause", [](PlayerFailureTest& t) { t.commitOne(); },
     [](PlayerFailureTest& t) { t.form.EditButton->click(); }, true,
     [](PlayerFailureTest& t) { t.expectStillEditing(); }},
    {"ContinueSeek", "seek", [](PlayerFailureTest& t) { t.editList(); },
     [](PlayerFailureTest& t) { t.form.ContinueButton->click(); }, true,
     [](PlayerFailureTest& t) { t.expectStillEditing(); }},
    {"CaretOnATimeLineSeek", "seek",
     [](PlayerFailureTest& t) {
         t.editList();
         QTest::keyClick(t.form.UserRichEdit, Qt::Key_Home, Qt::ControlModifier);
     },
     [](PlayerFailureTest& t) { QTest::keyClick(t.form.UserRichEdit, Qt::Key_Down); }, false,
     [](PlayerFailureTest& t) {
         EXPECT_EQ(t.form.Edit1->text(), QStringLiteral("00:00:00,001"));
         EXPECT_EQ(t.form.Edit2->text(), QStringLiteral("00:00:00,000")) << "nothing after the seek";
     }},
    {"OpenUrl", "url", [](PlayerFailureTest&) {}, [](PlayerFailureTest& t) { t.openVideo(); }, false,
     [](PlayerFailureTest& t) {
         EXPECT_TRUE(t.player.url.isEmpty());
         EXPECT_TRUE(t.form.app().names().SubtitlePath.isEmpty());
         EXPECT_TRUE(t.form.OpenButton->isEnabled());
     }},
    {"OpenStop", "stop", [](PlayerFailureTest&) {}, [](PlayerFailureTest& t) { t.openVideo(); }, false,
     [](PlayerFailureTest& t) {
         EXPECT_EQ(t.player.url, t.file("talk.mp4"));
         EXPECT_TRUE(t.form.app().names().VideoBaseName.isEmpty());
         EXPECT_TRUE(t.form.OpenButton->isEnabled());
     }},
    {"TypedCuePreviewOverlay", "overlay",
     [](PlayerFailureTest& t) {
         t.openVideo();
         t.at(1, "00:01");
         t.form.StartTimeButton->click();
         t.at(2.5, "00:02");
         t.form.EndTimeButton->click();
     },
     [](PlayerFailureTest& t) {
         t.at(1.5, "00:01");  // the loop has taken the player back into the cue
         QTest::keyClicks(t.form.InputEdit, QStringLiteral("abc"));
     },
     true, [](PlayerFailureTest& t) { EXPECT_EQ(t.form.InputEdit->text(), QStringLiteral("abc")); }},
    {"ResizeRect", "rect", [](PlayerFailureTest&) {}, [](PlayerFailureTest& t) { t.form.resize(800, 600); },
     true, [](PlayerFailureTest& t) { EXPECT_EQ(t.form.size(), QSize(800, 600)); }},
};

TEST_P(PlayerFailureTest, HandlerStopsAtTheFailingStep)
{
    const FailureCase& c = GetParam();
    c.arrange(*this);
    ModalWatcher boxes;
    player.failing = QStringList{QString::fromLatin1(c.operation)};
    c.act(*this);
    settle();
    if (c.reported) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, Deadline));
    }
    const QStringList expected =
        c.reported ? QStringList{FakePlayer::FailureText(c.operation)} : QStringList{};
    EXPECT_EQ(boxes.texts, expected);
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerFailureTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The preview loop's seek fails at every tick: one box, no more while it is up, the next once it is answered.
using TickFailureTest = WindowFixture;

TEST_F(TickFailureTest, FailingTickShowsOneBoxAtATime)
{
    openVideo();
    at(1, "00:01");
    form.StartTimeButton->click();
    at(2.5, "00:02");
    form.EndTimeButton->click();
    at(3, "00:03");  // past the end: every tick seeks back
    player.play();   // the loop runs while the video plays

    // Each box is held open while a clock of the tick's rate runs on, so the window's tick could run too.
    int ticks = 0;
    QTimer clock;
    clock.setTimerType(Qt::PreciseTimer);
    clock.setInterval(1);
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start();
    constexpr int TicksHeldOpen = 25;
    int answered = 0;
    int mostOpen = 0;
    int openedAtTick = -1;
    QStringList texts;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QList<QMessageBox*> open;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                open << box;
        }
        mostOpen = std::max(mostOpen, static_cast<int>(open.size()));
        if (open.size() > 1) {  // boxes piling up: stop the flood and let the test fail
            form.Timer1->stop();
            player.failing.clear();
        }
        if (open.isEmpty())
            return;
        if (openedAtTick < 0)
            openedAtTick = ticks;
        if (open.size() == 1 && ticks - openedAtTick < TicksHeldOpen)
            return;
        for (QMessageBox* box : open) {
            texts << box->text();
            box->done(QMessageBox::Ok);
        }
        openedAtTick = -1;
        if (++answered == 2)
            player.failing.clear();  // the player recovers: capture goes on
    });
    watch.start();

    player.failing = QStringList{QStringLiteral("seek")};
    form.Timer1->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered >= 2 && player.seekCount() > 0; }, Deadline))
        << answered << " boxes answered";
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(texts, QStringList(2, FakePlayer::FailureText(QStringLiteral("seek"))));
    EXPECT_EQ(player.calls.filter(QStringLiteral("seek ")), QStringList{"seek 1"});
}

}  // namespace
