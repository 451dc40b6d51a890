// Opening another video while one is open: from the video panel's menu, through the same path as the first.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <ostream>

#include "EditingFixture.h"
#include "app/VideoPanelMenu.h"

namespace {

const QString ContinueQuestion = QStringLiteral(u"SRT字幕文件已存在，是否打开编辑？");
const QByteArray FirstCue = "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xE4\xB8\x80\r\n\r\n";

class OpenAnotherTest : public EditingFixture {
protected:
    QAction* entry()
    {
        return form.app().videoPanelMenu().findChild<QAction*>(QStringLiteral("OpenAnotherEntry"));
    }

    // Chooses the menu entry and the video in its file dialog (or opens the video as a later start hands it
    // over, without the menu: the same from there on); each message box on the way is answered
    // with the button of this caption (a box without one, a report, with Enter), its text noted.
    QStringList chooseOther(const QString& video, const QString& answer, bool fromMenu = true)
    {
        QStringList texts;
        QTimer answering;
        answering.setInterval(10);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    // Typed into the name box, as a user does: selectFile() leaves that box alone while
                    // it has the focus, which it has wherever the dialog is the active window.
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(name, nullptr);
                    name->setText(video);
                    QMetaObject::invokeMethod(dialog, "accept");
                } else if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    texts << box->text();
                    const QList<QAbstractButton*> buttons = box->buttons();
                    const auto chosen = std::find_if(buttons.begin(), buttons.end(),
                                                     [&](QAbstractButton* b) { return b->text() == answer; });
                    if (chosen != buttons.end())
                        (*chosen)->click();
                    else
                        QTest::keyClick(box, Qt::Key_Return);  // a report: taken note of
                }
            }
        });
        answering.start();
        if (fromMenu)
            entry()->trigger();
        else
            form.openAnother(video);
        return texts;
    }
};

// The open button stays with the first video; the menu's entry opens the next one once video 1's files
// hold all it has, and asks the continue question where video 2 has a subtitle file.
TEST_F(OpenAnotherTest, TheMenuOpensAnotherVideoAfterTheFirstOnesFilesAreComplete)
{
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->text().toUtf8(),
              QByteArray("\xE6\x89\x93\xE5\xBC\x80\xE5\x8F\xA6\xE4\xB8\x80\xE4\xB8\xAA"
                         "\xE8\xA7\x86\xE9\xA2\x91\xE2\x80\xA6"));  // 打开另一个视频…
    EXPECT_TRUE(form.app().videoPanelMenu().actions().contains(entry()));
    openVideo();
    EXPECT_FALSE(form.OpenButton->isEnabled());
    commitCue(1, "00:01", 2, "00:02", QStringLiteral(u"一"));
    const QByteArray kept = "1\r\n00:00:05,000 --> 00:00:06,000\r\nold\r\n\r\n";
    writeBytes(file("other.mp4"), QByteArray());
    writeBytes(file("other.srt"), kept);

    const QStringList texts = chooseOther(file("other.mp4"), QStringLiteral("&Yes"));

    EXPECT_EQ(texts, QStringList{ContinueQuestion});
    EXPECT_EQ(player.url, file("other.mp4"));
    EXPECT_FALSE(form.OpenButton->isEnabled());
    EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")), FirstCue);
    EXPECT_TRUE(readBytes(form, file("talk.srt")).contains("\xE4\xB8\x80</b>\r\n\r\n"));
    EXPECT_EQ(form.app().documents().plain().text().toUtf8(), kept);  // video 2's file, continued
    EXPECT_EQ(readBytes(form, file("other.srt")), kept);
}

struct PendingCase {
    const char* answer;
    bool switches;
    bool committed;
};

void PrintTo(const PendingCase& c, std::ostream* os)
{
    *os << c.answer;
}

class OpenAnotherPendingTest : public OpenAnotherTest, public ::testing::WithParamInterface<PendingCase> {};

// A typed cue not committed is asked about first: committed into video 1's files, given up, or video 1
// stays open with the text still in the box.
TEST_P(OpenAnotherPendingTest, ATypedCueIsAskedAboutBeforeTheSwitch)
{
    const PendingCase& c = GetParam();
    openVideo();
    typeCue(1, "00:01", 2, "00:02", QStringLiteral(u"一"));
    writeBytes(file("other.mp4"), QByteArray());

    const QStringList texts = chooseOther(file("other.mp4"), QString::fromUtf8(c.answer), false);

    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral(u"这一句字幕还没有提交：\n一\n\n打开另一个视频前如何处理？"));
    EXPECT_EQ(player.url, c.switches ? file("other.mp4") : file("talk.mp4"));
    EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")), c.committed ? FirstCue : QByteArray("<missing>"));
    EXPECT_EQ(form.InputEdit->text(), c.switches ? QString() : QStringLiteral(u"一"));
    EXPECT_FALSE(QFile::exists(file("NoFormatother.srt")));  // nothing of video 1 goes to video 2's files
    EXPECT_TRUE(form.app().documents().plain().isEmpty() || !c.switches);
}

INSTANTIATE_TEST_SUITE_P(Answers, OpenAnotherPendingTest,
                         ::testing::Values(PendingCase{"取消", false, false},
                                           PendingCase{"提交这一句", true, true},
                                           PendingCase{"不提交", true, false}));

// A save of video 1 that failed is asked about before video 2's documents replace its own; staying keeps
// video 1 open with its cues.
TEST_F(OpenAnotherTest, FilesBehindAreAskedAboutBeforeTheSwitch)
{
    openVideo();
    QDir(dir.path()).mkdir(QStringLiteral("NoFormattalk.srt"));  // a folder where the plain file should go
    {
        MessageBoxAnswerer report = MessageBoxAnswerer::pressEnter();
        commitCue(1, "00:01", 2, "00:02", QStringLiteral(u"一"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !report.texts.isEmpty(); }));  // the failed save, told
    }
    writeBytes(file("other.mp4"), QByteArray());

    const QStringList texts = chooseOther(file("other.mp4"), QStringLiteral(u"取消"), false);

    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().endsWith(QStringLiteral(u"打开另一个视频前如何处理？")))
        << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.last().contains(file("NoFormattalk.srt"))) << texts.last().toStdString();
    EXPECT_EQ(player.url, file("talk.mp4"));
    EXPECT_EQ(form.app().documents().plain().text().toUtf8(), FirstCue);
}

// A video handed over while a question of the window waits for its answer opens once it is answered, not
// in the middle of the open that asked it.
TEST_F(OpenAnotherTest, AHandOverWaitsForAnOpenQuestion)
{
    writeBytes(file("talk.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nold\r\n\r\n");
    writeBytes(file("other.mp4"), QByteArray());
    QString urlWhileAsked;
    MessageBoxAnswerer answerer([&](QMessageBox* box) {
        if (!urlWhileAsked.isEmpty())
            return;
        form.openAnother(file("other.mp4"));
        urlWhileAsked = player.url;
        box->button(QMessageBox::Yes)->click();
    });
    openVideo();
    EXPECT_EQ(answerer.texts, QStringList{ContinueQuestion});
    EXPECT_EQ(urlWhileAsked, file("talk.mp4"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.url == file("other.mp4"); })) << player.url.toStdString();
}

}  // namespace
