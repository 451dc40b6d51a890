// The main window as a Linux desktop shows it: the fonts its controls name resolve to installed
// look-alikes (in Qt and in the player's fontconfig alike), the title row fits, the help text
// scrolls, and Qt's own texts speak the program's language. Started as the program starts.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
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
#include "app/Language.h"
#include "app/Unit1.h"
#include "common/Errors.h"
#include "style/StyleStore.h"
#include "subtitles/CueListEdit.h"
#include "subtitles/SubtitleFiles.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"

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
        {form.Label5, "Monotype Corsiva", "Z003"},
        {form.Label7, "楷体_GB2312", "AR PL UKai CN"},
        {form.Memo1, "楷体_GB2312", "AR PL UKai CN"},
        {form.Label6, "黑体", "WenQuanYi Micro Hei"},
        {form.UserRichEdit, "宋体", "AR PL UMing CN"},
        {form.BitBtn1, "MS Sans Serif", "Nimbus Sans"},
        {form.Label3, "MS Serif", "Nimbus Roman"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        EXPECT_EQ(c.widget->font().family(), QString::fromUtf8(c.named));
        EXPECT_EQ(resolvedFamily(c.widget), QString::fromUtf8(c.resolved));
    }
}

// The player's subtitle renderer builds its own fontconfig set from the configuration file,
// as done here, so a style prefix naming 黑体 shows in the same Hei face as the window.
TEST(PlayerFontMatching, ResolvesTheSameNames)
{
    FcConfig* config = FcInitLoadConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(FcConfigBuildFonts(config));
    const struct {
        const char* named;
        const char* resolved;
    } cases[] = {{"黑体", "WenQuanYi Micro Hei"}, {"楷体_GB2312", "AR PL UKai CN"}, {"宋体", "AR PL UMing CN"},
                 {"Monotype Corsiva", "Z003"}};
    for (const auto& c : cases) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(c.named));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* family = nullptr;
        ASSERT_NE(match, nullptr);
        ASSERT_EQ(FcPatternGetString(match, FC_FAMILY, 0, &family), FcResultMatch);
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(family)), QString::fromUtf8(c.resolved))
            << c.named;
        FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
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
        EXPECT_FALSE(c.label->geometry().intersects(c.next->geometry()));
        const int size = c.label->font().pixelSize();
        EXPECT_LE(size, c.designed);
        if (size < c.designed) {
            QFont larger = c.label->font();
            larger.setPixelSize(size + 1);
            EXPECT_GT(c.label->x() + QFontMetrics(larger).horizontalAdvance(c.label->text()), c.next->x());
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
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 2));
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
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        title = dialog->windowTitle();
        for (const QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
            buttons << b->text();
        dialog->reject();
    });
    watch.start();
    form.OpenButton->click();
    EXPECT_EQ(title, QStringLiteral(u"打开"));
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QStringLiteral(u"取消"), QStringLiteral(u"打开(&O)")}));
    EXPECT_TRUE(form.OpenButton->isEnabled());
}

TEST(ErrorReasons, ComeInTheProgramsLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.srt")));
    // Root may write anywhere, so only failures that permissions do not decide.
    for (const QString& path : {dir.filePath(QStringLiteral("taken.srt")), dir.filePath(QStringLiteral("gone/talk.srt"))}) {
        SCOPED_TRACE(path.toStdString());
        try {
            SaveSubtitleText(path, QStringLiteral("1\r\n"));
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
    InstallQtTranslations(app);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
