// The main window as a Linux desktop shows it: the fonts its controls name resolve to installed
// look-alikes (in Qt and in the player's fontconfig alike), the title row fits, the help text
// scrolls, and Qt's own texts speak the program's language. Started as the program starts.
#include <gtest/gtest.h>
#include <algorithm>

#include <mpv/client.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <clocale>

#include "app/FontAliases.h"
#include "app/FontOptionUnit.h"
#include "app/Language.h"
#include "app/Unit1.h"
#include "common/Errors.h"
#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/AssScript.h"
#include "style/StyleStore.h"
#include "subtitles/CueListWidget.h"
#include "subtitles/SubtitleFiles.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"
#include "support/TestVideo.h"

namespace {

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Timer1->stop();
    }

    QTemporaryDir dir;
    FakePlayer player;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    TForm1 form{player, nullptr, nullptr, store};
};

// The family a widget's font resolves to, without the foundry Qt adds where two foundries ship it.
QString resolvedFamily(const QWidget* w)
{
    return QFontInfo(w->font()).family().remove(QRegularExpression(QStringLiteral(" \\[.*\\]$")));
}

TEST_F(DesktopTest, NamedFontsResolveToLookAlikes)
{
    const struct {
        const QWidget* widget;
        const char* named;
        const char* resolved;
    } cases[] = {
        {form.Label5, "Monotype Corsiva", "Z003"},     {form.Label7, "楷体_GB2312", "AR PL UKai CN"},
        {form.Memo1, "楷体_GB2312", "AR PL UKai CN"},  {form.Label6, "黑体", "WenQuanYi Micro Hei"},
        {form.UserRichEdit, "宋体", "AR PL UMing CN"}, {form.BitBtn1, "MS Sans Serif", "Nimbus Sans"},
        {form.Label3, "MS Serif", "Nimbus Roman"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        EXPECT_EQ(c.widget->font().family(), QString::fromUtf8(c.named));
        EXPECT_EQ(resolvedFamily(c.widget), QString::fromUtf8(c.resolved));
    }
}

// The preview draws cues through the player's libass, which matches fonts with fontconfig on
// its own: the style names resolve there to the same faces as in the window.
TEST(PlayerFontMatching, StyleFontNamesShowInTheLookAlikes)
{
    QWidget window;
    window.resize(400, 300);
    MpvPlayer player{MpvPlayerOptions{.video = true, .audio = false}};
    MpvVideoWidget widget{player, &window};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const struct {
        const char* named;
        const char* face;  // in the file libass opens
    } cases[] = {{"黑体", "wqy-microhei"}, {"楷体_GB2312", "ukai"}, {"宋体", "uming"}};
    QString events;
    for (int n = 1; const auto& c : cases) {
        events += AssEventText({QStringLiteral(u"{\\fn%1\\fs18\\pos(190,%2)}字幕")
                                    .arg(QString::fromUtf8(c.named))
                                    .arg(90 * n)}) +
                  u'\n';
        ++n;
    }
    player.setUrl(TestVideoPath(TestVideo::BlackClip));
    player.stop();
    // A client of its own on the same player, started by the open, sees libass's log of the fonts
    // it selects.
    mpv_handle* log = mpv_create_client(player.handle(), "fonts");
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(mpv_request_log_messages(log, "v"), 0);
    player.setSubtitleOverlay(0, events);

    QMap<QString, QString> selected;  // font name -> the file libass took for it
    const QRegularExpression fontselect(QStringLiteral("fontselect: \\((.+), \\d+, \\d+\\) -> ([^,]+),"));
    const bool all = QTest::qWaitFor(
        [&] {
            widget.update();
            while (const mpv_event* event = mpv_wait_event(log, 0)) {
                if (event->event_id == MPV_EVENT_NONE)
                    break;
                if (event->event_id != MPV_EVENT_LOG_MESSAGE)
                    continue;
                const auto* message = static_cast<const mpv_event_log_message*>(event->data);
                const auto match = fontselect.match(QString::fromUtf8(message->text));
                if (match.hasMatch())
                    selected.insert(match.captured(1), match.captured(2));
            }
            // libass selects mpv's own OSD font too: wait for each of ours by name.
            return std::all_of(std::begin(cases), std::end(cases),
                               [&](const auto& c) { return selected.contains(QString::fromUtf8(c.named)); });
        },
        20000);
    EXPECT_TRUE(all) << "libass selected " << selected.size() << " of the fonts";
    for (const auto& c : cases)
        EXPECT_TRUE(selected.value(QString::fromUtf8(c.named)).contains(QLatin1String(c.face)))
            << c.named << " -> " << selected.value(QString::fromUtf8(c.named)).toStdString();
    mpv_destroy(log);
    player.release();
}

// Each label in the title row shows its whole text and ends before the next one begins; one that
// had to shrink would no longer fit one pixel larger.
TEST_F(DesktopTest, TitleRowLabelsFitTheirPlaces)
{
    const struct {
        QLabel* label;
        QPoint place;
        int designed;  // character height in pixels
        QWidget* next;
    } row[] = {{form.Label5, {34, 6}, 24, form.Label7},
               {form.Label7, {106, 16}, 16, form.Label8},
               {form.Label8, {207, 15}, 16, form.Label4}};
    for (const auto& c : row) {
        SCOPED_TRACE(c.label->objectName().toStdString());
        EXPECT_EQ(c.label->pos(), c.place);
        EXPECT_GE(c.label->width(), c.label->sizeHint().width());
        EXPECT_LE(c.label->geometry().right(), c.next->x() - 1);
        const int size = c.label->font().pixelSize();
        EXPECT_LE(size, c.designed);
        if (size < c.designed) {
            QFont larger = c.label->font();
            larger.setPixelSize(size + 1);
            QLabel probe(c.label->text());
            probe.setFont(larger);
            EXPECT_GT(c.label->x() + probe.sizeHint().width(), c.next->x());
        }
    }
}

// With the look-alike fonts no label runs into a control beside it, in the window or the dialog.
TEST_F(DesktopTest, NoLabelOverlapsItsNeighbours)
{
    form.Label1->setText(QStringLiteral("00:00:00,000"));  // as the position display shows it
    form.Label1->adjustSize();
    const auto text = [](const QWidget* w) {
        const QRect r = w->geometry();
        return QStringLiteral("%1 %2 at %3,%4 %5x%6")
            .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .toStdString();
    };
    for (QWidget* root : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&form.app().fontOptions())}) {
        for (const QLabel* label : root->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            for (const QObject* child : label->parentWidget()->children()) {
                const auto* sibling = qobject_cast<const QWidget*>(child);
                if (!sibling || sibling == label || sibling->isWindow())
                    continue;
                EXPECT_FALSE(label->geometry().intersects(sibling->geometry()))
                    << label->text().toStdString() << ": " << text(label) << " meets " << text(sibling);
            }
        }
    }
}

TEST_F(DesktopTest, HelpTextScrollsToItsLastLineByWheelAndScrollBar)
{
    QPlainTextEdit* memo = form.Memo1;
    EXPECT_EQ(memo->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(memo->focusPolicy(), Qt::NoFocus);
    const QString text = memo->toPlainText();
    const auto lastLineVisible = [memo] {
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        const QRect line = memo->cursorRect(end);
        return line.top() >= 0 && line.bottom() < memo->viewport()->height();
    };
    ASSERT_FALSE(lastLineVisible()) << "the help text fits its box; nothing to scroll";

    QScrollBar* bar = memo->verticalScrollBar();
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i) {
        const QPointF at(memo->viewport()->rect().center());
        QWheelEvent wheel(at, memo->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo->viewport(), &wheel);
    }
    EXPECT_TRUE(lastLineVisible());

    bar->setValue(0);
    ASSERT_FALSE(lastLineVisible());
    // Clicks on the bar's track below the handle page down, as a user does.
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          QPoint(bar->width() / 2, bar->height() - bar->width() - 2));
    EXPECT_TRUE(lastLineVisible());

    // Neither a click nor typing gets into the text.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_NE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_A);
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(memo->toPlainText(), text);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->textInteractionFlags(), Qt::NoTextInteraction);
}

TEST_F(DesktopTest, WindowHasNoMaximizeBox)
{
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_NE(form.minimumSize(), form.maximumSize());  // a sizeable border
}

TEST_F(DesktopTest, FileDialogSpeaksTheProgramsLanguage)
{
    QString title;
    QStringList buttons;
    QString folderKind;  // the dialog's type column for a folder
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        title = dialog->windowTitle();
        for (const QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
            buttons << b->text();
        const auto* files = dialog->findChild<QFileSystemModel*>();
        folderKind = files->type(files->index(QDir::tempPath()));
        dialog->reject();
    });
    watch.start();
    form.OpenButton->click();
    EXPECT_EQ(title, QStringLiteral(u"打开"));
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QStringLiteral(u"取消"), QStringLiteral(u"打开(&O)")}));
    EXPECT_EQ(folderKind, QStringLiteral(u"文件夹"));
    EXPECT_TRUE(form.OpenButton->isEnabled());
}

TEST(ErrorReasons, ComeInTheProgramsLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.srt")));
    QFile notes(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // Root may write anywhere, so only failures that permissions do not decide: Qt's own reasons
    // (a folder in the way, a missing folder) and one the C library words (a file as the folder).
    for (const char* name : {"taken.srt", "gone/talk.srt", "notes.txt/talk.srt"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        SCOPED_TRACE(path.toStdString());
        try {
            SaveSubtitleText(path, {QStringLiteral("1")});
            ADD_FAILURE() << "the save succeeded";
        } catch (const Failure& error) {
            const QString prefix = QStringLiteral(u"无法保存字幕文件 %1：").arg(path);
            ASSERT_TRUE(error.message().startsWith(prefix)) << error.message().toStdString();
            const QString reason = error.message().mid(prefix.size());
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
                << reason.toStdString();
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // As the program starts: the aliases beside the program in the build tree, Qt's translations.
    const QString aliases = UseFontAliases(QStringLiteral(CUEWRIGHT_BUILD_DIR));
    if (aliases.isEmpty()) {
        fprintf(stderr, "no font aliases in %s\n", CUEWRIGHT_BUILD_DIR);
        return 1;
    }
    QApplication app(argc, argv);
    UseProgramLanguage(app);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
