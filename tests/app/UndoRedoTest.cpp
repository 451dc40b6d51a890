#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "EditingFixture.h"
#include "SrtJudge.h"
#include "app/FontOptionUnit.h"
#include "app/UndoKeys.h"
#include "app/VideoPanelMenu.h"
#include "style/StylePrefix.h"

namespace {

// Undo and redo through the window's keys and its menu, as a user meets them: after each step both
// files, read by python3-srt, hold the same cues, and they are the ones the step promises.
class UndoRedoTest : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        openVideo();
    }

    // "number start --> end text" of each cue in both files; empty where the files disagree.
    QStringList cues()
    {
        const SrtVerdict verdict =
            JudgeSrtPair(form.app().documents(), file("talk.srt"), file("NoFormattalk.srt"));
        EXPECT_EQ(verdict.difference, QString());
        return verdict.difference.isEmpty() ? verdict.plainCues : QStringList();
    }

    void undoIn(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier); }
    void redoIn(QWidget* widget)
    {
        QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // The font dialog's save of a custom style, which restyles every cue.
    void restyleToCustom()
    {
        bool saved = false;
        QTimer::singleShot(0, &form, [&] {
            TFontOptionForm& dialog = form.app().fontOptions();
            if (dialog.CheckBoxDefault->isChecked())
                QTest::mouseClick(dialog.CheckBoxDefault, Qt::LeftButton);
            dialog.SaveButton->click();
            saved = true;
        });
        form.BitBtn1->click();
        ASSERT_TRUE(saved);
    }

    QString formattedTextLine(int line) { return form.app().documents().formatted().lines()[line]; }

    const QString one = QStringLiteral("1 00:00:01,000 --> 00:00:02,000 one");
    const QString two = QStringLiteral("2 00:00:03,000 --> 00:00:04,000 two");
    const QString three = QStringLiteral("3 00:00:05,000 --> 00:00:06,000 three");
};

TEST_F(UndoRedoTest, CommitsEditsAndARestyleComeAndGoInBothFiles)
{
    commitCue(1, "00:01", 2, "00:02", QStringLiteral("one"));
    commitCue(3, "00:03", 4, "00:04", QStringLiteral("two"));
    commitCue(5, "00:05", 6, "00:06", QStringLiteral("three"));
    ASSERT_EQ(cues(), QStringList({one, two, three}));
    ASSERT_TRUE(form.InputEdit->hasFocus());

    // Ctrl+Z in the emptied cue box: the last cue leaves both files and is typed again, marked as
    // before Enter, so Enter would commit it anew.
    undoIn(form.InputEdit);
    EXPECT_EQ(cues(), QStringList({one, two}));
    EXPECT_EQ(form.InputEdit->text(), QStringLiteral("three"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("00:00:05,000"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:06,000"));
    EXPECT_FALSE(form.StartTimeButton->isEnabled());
    undoIn(form.InputEdit);
    EXPECT_EQ(cues(), QStringList({one}));
    EXPECT_EQ(form.InputEdit->text(), QStringLiteral("two"));

    redoIn(form.InputEdit);
    EXPECT_EQ(cues(), QStringList({one, two}));
    EXPECT_EQ(form.InputEdit->text(), QString());
    EXPECT_TRUE(form.StartTimeButton->isEnabled());

    // Typed in the box, the box's own undo and redo take it back and forth first; the files stay.
    QTest::keyClicks(form.InputEdit, QStringLiteral("x"));
    undoIn(form.InputEdit);
    EXPECT_EQ(form.InputEdit->text(), QString());
    redoIn(form.InputEdit);
    EXPECT_EQ(form.InputEdit->text(), QStringLiteral("x"));
    EXPECT_EQ(cues(), QStringList({one, two}));
    form.InputEdit->clear();

    // An edit of a line in the cue list, key by key: one step, which Ctrl+Z in the list takes back.
    form.WMHotKey(HotKey::F7);
    ASSERT_TRUE(list()->isVisible());
    placeCaret(6);
    typeText(QStringLiteral("!"));
    typeText(QStringLiteral("?"));
    EXPECT_EQ(cues(), QStringList({one, QStringLiteral("2 00:00:03,000 --> 00:00:04,000 two!?")}));
    undoIn(list());
    EXPECT_EQ(cues(), QStringList({one, two}));
    EXPECT_EQ(list()->document()->findBlockByNumber(6).text(), QStringLiteral("two"));
    EXPECT_EQ(list()->textCursor().blockNumber(), 6);
    // Ctrl+Y redoes it as well; the widget's own undo never acts.
    QTest::keyClick(list(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(list()->document()->findBlockByNumber(6).text(), QStringLiteral("two!?"));
    undoIn(list());
    undoIn(list());  // the commit of the second cue: the list stays open
    EXPECT_EQ(cues(), QStringList({one}));
    EXPECT_TRUE(list()->isVisible());
    QTest::keyClick(list(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cues(), QStringList({one, two}));
    form.WMHotKey(HotKey::F8);

    // A restyle gives every cue the custom prefix; undone from the menu, they get the default one back,
    // and so does the next cue.
    restyleToCustom();
    EXPECT_EQ(cues(), QStringList({one, two}));
    EXPECT_FALSE(formattedTextLine(2).startsWith(FullDefaultPrefix));
    EXPECT_TRUE(form.app().videoPanelMenu().actions().contains(form.app().undoKeys().undoEntry()));
    form.app().undoKeys().undoEntry()->trigger();
    EXPECT_EQ(cues(), QStringList({one, two}));
    EXPECT_EQ(formattedTextLine(2), FullDefaultPrefix + QStringLiteral("one</b>"));
    EXPECT_EQ(formattedTextLine(6), FullDefaultPrefix + QStringLiteral("two</b>"));
    commitCue(5, "00:05", 6, "00:06", QStringLiteral("three"));
    EXPECT_EQ(cues(), QStringList({one, two, three}));
    EXPECT_EQ(formattedTextLine(10), FullDefaultPrefix + QStringLiteral("three</b>"));
}

// Marks made since the last commit are the newest thing done: Ctrl+Z takes them back first, as Escape
// would, and the files keep their cues; the next Ctrl+Z undoes the commit.
TEST_F(UndoRedoTest, MarksInTheMiddleOfACueGoFirst)
{
    commitCue(1, "00:01", 2, "00:02", QStringLiteral("one"));
    const QString offered = form.Edit1->text();
    typeCue(3, "00:03", 4, "00:04", QStringLiteral("two"));
    ASSERT_FALSE(form.StartTimeButton->isEnabled());
    form.InputEdit->setFocus();
    undoIn(form.InputEdit);
    EXPECT_EQ(cues(), QStringList({one}));
    EXPECT_EQ(form.Edit1->text(), offered);
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("00:00:00,000"));
    EXPECT_TRUE(form.StartTimeButton->isEnabled());
    form.app().undoKeys().undoEntry()->trigger();
    EXPECT_EQ(cues(), QStringList());
    EXPECT_EQ(form.InputEdit->text(), QStringLiteral("one"));
}

// The menu shows both entries with their keys; another video starts with nothing to undo.
TEST_F(UndoRedoTest, TheMenuOffersBothAndAnotherVideoClearsThem)
{
    QAction* undo = form.app().undoKeys().undoEntry();
    QAction* redo = form.app().undoKeys().redoEntry();
    EXPECT_EQ(undo->text(), QStringLiteral(u"撤销"));
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(redo->text(), QStringLiteral(u"重做"));
    EXPECT_EQ(redo->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                      QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    EXPECT_TRUE(form.app().videoPanelMenu().actions().contains(redo));

    commitCue(1, "00:01", 2, "00:02", QStringLiteral("one"));
    writeBytes(file("other.mp4"), QByteArray());
    form.openAnother(file("other.mp4"));
    EXPECT_FALSE(form.app().history().canUndo());
    undo->trigger();
    EXPECT_EQ(readBytes(form, file("NoFormattalk.srt")),
              QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"));
}

}  // namespace
