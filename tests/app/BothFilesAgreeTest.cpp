#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include "EditingFixture.h"
#include "SrtJudge.h"
#include "style/StylePrefix.h"

namespace {

const QString D = FullDefaultPrefix;

// A file of three cues in the default style, the last of two text lines, as the program writes them.
QByteArray threeCueFile()
{
    return ("1\r\n00:00:01,000 --> 00:00:04,000\r\n" + D +
            "一</b>\r\n\r\n"
            "2\r\n00:00:05,000 --> 00:00:07,000\r\n" +
            D +
            "二</b>\r\n\r\n"
            "3\r\n00:00:08,000 --> 00:00:10,000\r\n" +
            D + "三 first\r\nsecond line</b>\r\n\r\n")
        .toUtf8();
}

class BothFilesAgreeTest : public EditingFixture {
protected:
    // Opens talk.mp4 in the window beside a talk.srt of these bytes, answering Yes to continuing it.
    static void continueIn(TForm1& window, const QString& video)
    {
        const MessageBoxAnswerer answerer = MessageBoxAnswerer::pressEnter();
        window.app().opener().open(video);
    }

    void selectInLine(int line, int from, int to)
    {
        const QTextBlock block = list()->document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + from);
        cursor.setPosition(block.position() + to, QTextCursor::KeepAnchor);
        list()->setTextCursor(cursor);
    }

    void expectFilesAgree(const char* after)
    {
        const SrtVerdict verdict =
            JudgeSrtPair(form.app().documents(), file("talk.srt"), file("NoFormattalk.srt"));
        EXPECT_EQ(verdict.difference, QString()) << after;
    }
};

// However a line of the cue list is changed, the formatted file takes the same change: keys, a
// selection typed over, Backspace through the arrow, a paste, input-method commits with no key
// between them, a further text line, a cue number. And continuing the file keeps every correction.
TEST_F(BothFilesAgreeTest, EveryEditReachesBothFilesAndContinuingKeepsIt)
{
    writeBytes(file("talk.srt"), threeCueFile());
    writeBytes(file("talk.mp4"), QByteArray());
    continueIn(form, file("talk.mp4"));
    ASSERT_TRUE(list()->isVisible());
    ASSERT_EQ(plainLines().size(), 13);

    struct Step {
        const char* what;
        std::function<void()> edit;
        int line;  // the line the edit leaves as `plain` in the cue list
        QString plain;
        QString formatted;  // empty: the same as in the cue list
    };
    const Step steps[] = {
        {"a time line selected and typed anew",
         [this] {
             placeCaret(1, 0);
             key(Qt::Key_Home);
             key(Qt::Key_End, Qt::ShiftModifier);
             QTest::keyClicks(list(), QStringLiteral("00:00:01,500 --> 00:00:06,974"));
         },
         1,
         "00:00:01,500 --> 00:00:06,974",
         {}},
        {"Backspace through the arrow, then typed again",
         [this] {
             placeCaret(5);
             for (int i = 0; i < 16; ++i)
                 key(Qt::Key_Backspace);
             QTest::keyClicks(list(), QStringLiteral("--> 00:00:07,500"));
         },
         5,
         "00:00:05,000 --> 00:00:07,500",
         {}},
        {"a whole time line pasted over",
         [this] {
             QApplication::clipboard()->setText(QStringLiteral("00:00:08,200 --> 00:00:09,400"));
             placeCaret(9, 0);
             key(Qt::Key_End, Qt::ShiftModifier);
             key(Qt::Key_V, Qt::ControlModifier);
         },
         9,
         "00:00:08,200 --> 00:00:09,400",
         {}},
        {"two input-method commits on one time line, no key between",
         [this] {
             selectInLine(9, 11, 12);
             commitText(QStringLiteral("5"));
             selectInLine(9, 28, 29);
             commitText(QStringLiteral("9"));
         },
         9,
         "00:00:08,205 --> 00:00:09,409",
         {}},
        {"a whole time line committed by an input method",
         [this] {
             selectInLine(1, 0, 29);
             commitText(QStringLiteral("00:00:01,600 --> 00:00:06,900"));
         },
         1,
         "00:00:01,600 --> 00:00:06,900",
         {}},
        {"a further text line",
         [this] {
             placeCaret(11);
             typeText(QStringLiteral("!"));
         },
         11, "second line!", "second line!</b>"},
        {"a cue number",
         [this] {
             placeCaret(4);
             typeText(QStringLiteral("0"));
         },
         4,
         "20",
         {}},
        {"two commits into a cue text",
         [this] {
             placeCaret(2);
             commitText(QStringLiteral(u"好"));
             commitText(QStringLiteral(u"的"));
         },
         2, QStringLiteral(u"一好的"), D + QStringLiteral(u"一好的</b>")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_EQ(plainLines()[step.line], step.plain);
        EXPECT_EQ(formattedLines()[step.line], step.formatted.isEmpty() ? step.plain : step.formatted);
        expectFilesAgree(step.what);
        expectFilesMatchDocuments();
    }
    const QStringList corrected =
        JudgeSrtPair(form.app().documents(), file("talk.srt"), file("NoFormattalk.srt")).plainCues;
    EXPECT_EQ(corrected,
              QStringList({QStringLiteral(u"1 00:00:01,600 --> 00:00:06,900 一好的"),
                           QStringLiteral(u"20 00:00:05,000 --> 00:00:07,500 二"),
                           QStringLiteral(u"3 00:00:08,205 --> 00:00:09,409 三 first|second line!")}));

    // The next run continues the file: the corrections are what it reads, and what it writes next.
    form.close();
    FakePlayer nextPlayer;
    TForm1 next{nextPlayer, nullptr, nullptr, store};
    next.show();
    next.Timer1->stop();
    continueIn(next, file("talk.mp4"));
    QTextCursor caret(next.UserRichEdit->document()->findBlockByNumber(6));
    caret.movePosition(QTextCursor::EndOfBlock);
    next.UserRichEdit->setTextCursor(caret);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(next.UserRichEdit, &press);
    const SrtVerdict verdict =
        JudgeSrtPair(form.app().documents(), file("talk.srt"), file("NoFormattalk.srt"));
    EXPECT_EQ(verdict.difference, QString());
    EXPECT_EQ(verdict.plainCues,
              QStringList({QStringLiteral(u"1 00:00:01,600 --> 00:00:06,900 一好的"),
                           QStringLiteral(u"20 00:00:05,000 --> 00:00:07,500 二x"),
                           QStringLiteral(u"3 00:00:08,205 --> 00:00:09,409 三 first|second line!")}));
}

// A file continued whatever its encoding and line ends: no cue text is lost, the next cue follows the
// last, and a file that cannot be read whole is first kept byte for byte as its backup.
TEST_F(BothFilesAgreeTest, AFileInAnyEncodingIsContinuedWithoutLoss)
{
    const QString cues = QStringLiteral(
                             u"1\r\n00:00:01,000 --> 00:00:02,000\r\n%1你好，café</b>\r\n\r\n"
                             "2\r\n00:00:03,000 --> 00:00:04,000\r\n%1再见</b>\r\n\r\n")
                             .arg(D);
    const auto encoded = [](const QString& text, const char* encoding) {
        QStringEncoder encoder(encoding);
        return QByteArray(encoder(text));
    };
    const QByteArray utf8 = cues.toUtf8();
    QByteArray stray = utf8;
    stray.insert(stray.indexOf(QByteArray("\xE5\x86\x8D")), '\xE9');  // a Latin-1 é before 再
    const QByteArray gb18030 = encoded(cues, "GB18030");
    QString lf = cues;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString cr = cues;
    cr.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    QString mixed = cues;
    mixed.replace(0, mixed.indexOf(u'\n') + 1, QStringLiteral("1\r"));
    mixed.replace(QStringLiteral("再见</b>\r\n"), QStringLiteral("再见</b>\n"));
    // A UTF-16 file with half a surrogate pair before 再 (U+518D): a character nothing can write.
    QByteArray brokenPair = encoded(QChar(0xFEFF) + cues, "UTF-16LE");
    brokenPair.insert(brokenPair.indexOf(QByteArray("\x8D\x51")), "\x30\xDF", 2);
    const QString latin = QStringLiteral(
                              "1\r\n00:00:01,000 --> 00:00:02,000\r\n%1Ça va, café ?</b>\r\n\r\n"
                              "2\r\n00:00:03,000 --> 00:00:04,000\r\n%1À bientôt</b>\r\n\r\n")
                              .arg(QStringLiteral("{\\fnArial\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>"));

    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList texts;  // the cue texts the plain file then holds, the new cue's last
        bool keptAside;     // the original is kept as a backup and the status line says so
    };
    const QString hello = QStringLiteral(u"你好，café"), bye = QStringLiteral(u"再见");
    const Case cases[] = {
        {"UTF-8", utf8, {hello, bye}, false},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, {hello, bye}, false},
        {"UTF-8 with one stray byte", stray, {hello, QStringLiteral(u"\uFFFD再见")}, true},
        {"GB18030", gb18030, {hello, bye}, false},
        {"GB18030 after a UTF-8 byte-order mark", "\xEF\xBB\xBF" + gb18030, {hello, bye}, false},
        {"GB18030 with its own byte-order mark",
         encoded(QChar(0xFEFF) + cues, "GB18030"),
         {hello, bye},
         false},
        {"UTF-16 LE with a byte-order mark", encoded(QChar(0xFEFF) + cues, "UTF-16LE"), {hello, bye}, false},
        {"UTF-16 BE with a byte-order mark", encoded(QChar(0xFEFF) + cues, "UTF-16BE"), {hello, bye}, false},
        {"UTF-16 LE with an unpaired surrogate", brokenPair, {hello, QStringLiteral(u"\uFFFD再见")}, true},
        {"line feeds only", lf.toUtf8(), {hello, bye}, false},
        {"carriage returns only", cr.toUtf8(), {hello, bye}, false},
        {"mixed line ends", mixed.toUtf8(), {hello, bye}, false},
        {"Windows-1252",
         encoded(latin, "windows-1252"),
         {QStringLiteral("Ça va, café ?"), QStringLiteral("À bientôt")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString video = folder.filePath(QStringLiteral("talk.mp4"));
        writeBytes(video, QByteArray());
        writeBytes(folder.filePath(QStringLiteral("talk.srt")), c.bytes);
        FakePlayer casePlayer;
        TForm1 window{casePlayer, nullptr, nullptr, store};
        window.show();
        window.Timer1->stop();
        continueIn(window, video);
        // Read as lines, the first as the number it is.
        EXPECT_EQ(window.app().documents().formatted().lines().mid(0, 2),
                  QStringList({"1", "00:00:01,000 --> 00:00:02,000"}));
        EXPECT_EQ(window.Label2->text().contains(QStringLiteral("talk.srt.bak")), c.keptAside)
            << window.Label2->text().toStdString();
        window.WMHotKey(HotKey::F8);
        casePlayer.position = 5;
        casePlayer.positionString = QStringLiteral("00:05");
        window.WMHotKey(HotKey::F9);
        casePlayer.position = 6;
        casePlayer.positionString = QStringLiteral("00:06");
        window.WMHotKey(HotKey::F10);
        window.InputEdit->setText(QStringLiteral("new"));
        QTest::keyClick(window.InputEdit, Qt::Key_Return);

        const SrtVerdict verdict =
            JudgeSrtPair(window.app().documents(), folder.filePath(QStringLiteral("talk.srt")),
                         folder.filePath(QStringLiteral("NoFormattalk.srt")));
        EXPECT_EQ(verdict.difference, QString());
        QStringList texts;
        for (const QString& cue : verdict.plainCues)
            texts << cue.section(u' ', 4);
        EXPECT_EQ(texts, c.texts + QStringList{QStringLiteral("new")});
        EXPECT_TRUE(verdict.plainCues.value(2).startsWith(QStringLiteral("3 ")));
        const QString backup = folder.filePath(QStringLiteral("talk.srt.bak"));
        EXPECT_EQ(QFile::exists(backup), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(readBytes(window, backup), c.bytes);
        }
    }
}

// A custom style continued: the next cue gets the very prefix the file's cues carry, whatever the width
// of its size and place.
TEST_F(BothFilesAgreeTest, TheNextCueTakesTheContinuedFilesOwnPrefix)
{
    const QString prefixes[] = {
        QStringLiteral(u"<font color=#FFFF00>{\\fn黑体\\fs8\\pos(90,270)\\}"),
        QStringLiteral(u"<font color=#00FF00>{\\fn楷体\\fs100\\pos(1000,5)\\}"),
        QStringLiteral("<font color=#123456>{\\fnDejaVu Sans\\fs24\\pos(12.5,7)\\}"),
    };
    for (const QString& prefix : prefixes) {
        SCOPED_TRACE(prefix.toStdString());
        writeBytes(file("talk.srt"),
                   ("1\r\n00:00:01,000 --> 00:00:02,000\r\n" + prefix + "a\r\n\r\n").toUtf8());
        writeBytes(file("talk.mp4"), QByteArray());
        continueIn(form, file("talk.mp4"));
        form.WMHotKey(HotKey::F8);
        commitCue(10, "00:10", 11, "00:11", QStringLiteral("new"));
        EXPECT_EQ(formattedLines().value(6), prefix + QStringLiteral("new"));
        expectFilesAgree("the new cue");
    }
}

// A last cue cut short or damaged: the next cue starts a block of its own after an empty line, numbered
// after the highest number present.
TEST_F(BothFilesAgreeTest, ACueAfterADamagedLastCueStartsABlockOfItsOwn)
{
    const QByteArray five = ("1\r\n00:00:01,000 --> 00:00:01,500\r\n" + D + "a</b>\r\n\r\n").toUtf8();
    struct Case {
        const char* what;
        QByteArray damaged;
    };
    const Case cases[] = {
        {"cut short with no line end", "6\r\n00:00:06,000 --> 00:0"},
        {"a time line that does not read", "6\r\n99:99:99,999 --> xx\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(file("talk.srt"), five + c.damaged);
        writeBytes(file("talk.mp4"), QByteArray());
        continueIn(form, file("talk.mp4"));
        form.WMHotKey(HotKey::F8);
        commitCue(10, "00:10", 11, "00:11", QStringLiteral("new"));
        const QString after = QString::fromUtf8(c.damaged).trimmed();
        for (const auto& [name, text] :
             {std::pair{"talk.srt", D + "new</b>"}, std::pair{"NoFormattalk.srt", QStringLiteral("new")}}) {
            const QString written = QString::fromUtf8(readBytes(form, file(name)));
            const QRegularExpression next(QRegularExpression::escape(after) +
                                          QStringLiteral("\r\n\r\n7\r\n[0-9:,]{12} --> [0-9:,]{12}\r\n") +
                                          QRegularExpression::escape(text) + QStringLiteral("\r\n\r\n$"));
            EXPECT_TRUE(next.match(written).hasMatch()) << name << ":\n" << written.toStdString();
        }
    }
}

}  // namespace
