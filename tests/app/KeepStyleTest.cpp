// New files starting with the style saved last, where the user asked for it in the video panel's
// menu: the real window on a temporary settings store, the cues written to real files.
#include <QAction>
#include <QCheckBox>
#include <QSettings>

#include "EditingFixture.h"
#include "app/FontOptionUnit.h"
#include "app/VideoPanelMenu.h"
#include "style/StylePrefix.h"
#include "support/ModalWatcher.h"

namespace {

const QString Kept = QStringLiteral(u"<font color=#00FF00>{\\fn楷体\\fs24\\pos(100,200)\\}");

class KeepStyleTest : public ::testing::Test {
protected:
    // The settings a run finds: a custom style saved last, unless defaultSavedLast, and the choice.
    void storeSettings(const char* keepStyle, bool defaultSavedLast = false)
    {
        store.WriteFirstRunDefaults();
        QSettings raw(store.location(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("srtDefault"), defaultSavedLast ? "1" : "0");
        // A save of the default style leaves the default values as the current ones.
        raw.setValue(QStringLiteral("srtFontColor"), defaultSavedLast ? "#FFFFFF" : "#00FF00");
        raw.setValue(QStringLiteral("srtFontName"), QString::fromUtf16(defaultSavedLast ? u"黑体" : u"楷体"));
        raw.setValue(QStringLiteral("srtFontSize"), defaultSavedLast ? "18" : "24");
        raw.setValue(QStringLiteral("srtFontPosL"), defaultSavedLast ? "" : "100");
        raw.setValue(QStringLiteral("srtFontPosU"), defaultSavedLast ? "" : "200");
        if (keepStyle)
            raw.setValue(QStringLiteral("srtKeepStyle"), keepStyle);
    }

    TForm1& showWindow()
    {
        form.reset();
        form = std::make_unique<TForm1>(player, nullptr, nullptr, store);
        form->show();
        form->Timer1->stop();
        return *form;
    }

    void openVideo()
    {
        writeBytes(dir.filePath(QStringLiteral("talk.mp4")), QByteArray());
        form->app().opener().open(dir.filePath(QStringLiteral("talk.mp4")));
    }

    // A cue committed by F9, F10 and Enter; the text line the formatted file then holds for it.
    QString commitCue(const QString& text)
    {
        player.position = 3;
        player.positionString = QStringLiteral("00:03");
        form->WMHotKey(HotKey::F9);
        player.position = 4;
        player.positionString = QStringLiteral("00:04");
        form->WMHotKey(HotKey::F10);
        form->InputEdit->setText(text);
        QTest::keyClick(form->InputEdit, Qt::Key_Return);
        const QStringList lines =
            QString::fromUtf8(readBytes(*form, dir.filePath(QStringLiteral("talk.srt")))).split("\r\n");
        return lines.size() > 2 ? lines[lines.size() - 3] : QString();
    }

    // Handles every event posted so far: a marker posted now arrives after all of them.
    static void settle()
    {
        bool reached = false;
        QMetaObject::invokeMethod(
            qApp, [&] { reached = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reached; }, 10000));
    }

    QTemporaryDir dir;
    FakePlayer player;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    std::unique_ptr<TForm1> form;
};

TEST_F(KeepStyleTest, ANewFileStartsWithTheStyleSavedLastOnlyWhenAskedTo)
{
    struct Case {
        const char* name;
        const char* keepStyle;
        bool defaultSavedLast;
        QString line;
    };
    const Case cases[] = {
        {"kept", "1", false, Kept + "one"},
        {"off", "0", false, FullDefaultPrefix + "one</b>"},
        {"never chosen", nullptr, false, FullDefaultPrefix + "one</b>"},
        {"kept, the default saved last", "1", true, FullDefaultPrefix + "one</b>"},
    };
    ModalWatcher errors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        ASSERT_TRUE(QDir(dir.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        storeSettings(c.keepStyle, c.defaultSavedLast);
        showWindow();
        openVideo();
        EXPECT_EQ(commitCue(QStringLiteral("one")), c.line);
        EXPECT_EQ(commitCue(QStringLiteral("two")), QString(c.line).replace("one", "two"));
        EXPECT_EQ(form->app().fontOptions().CheckBoxDefault->isChecked(), c.line != Kept + "one");
        settle();  // a box the show queued has opened by now
    }
    EXPECT_EQ(errors.texts, QStringList{});
}

TEST_F(KeepStyleTest, TheMenuEntryStoresTheChoiceAndTheDialogShowsTheKeptStyleBeforeTheFirstCue)
{
    storeSettings(nullptr);
    showWindow();
    QAction* entry = form->app().videoPanelMenu().keepStyleEntry();
    emit form->app().videoPanelMenu().aboutToShow();
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    EXPECT_EQ(QSettings(store.location(), QSettings::IniFormat).value("srtKeepStyle"), QStringLiteral("1"));
    EXPECT_TRUE(entry->isChecked());

    // Read as the next run starts; the font dialog, opened and closed before the first cue, shows the
    // kept style and leaves it in force.
    showWindow();
    emit form->app().videoPanelMenu().aboutToShow();
    EXPECT_TRUE(form->app().videoPanelMenu().keepStyleEntry()->isChecked());
    openVideo();
    bool shown = false;
    QTimer::singleShot(0, form.get(), [&] {
        TFontOptionForm& dialog = form->app().fontOptions();
        shown = !dialog.CheckBoxDefault->isChecked() && dialog.PanelName->text() == QStringLiteral(u"楷体") &&
                dialog.Edit1->text() == QStringLiteral("100");
        dialog.reject();
    });
    form->BitBtn1->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(commitCue(QStringLiteral("one")), Kept + "one");

    // Files started afresh beside old ones (the No to the question) take it too; off, they do not.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        if (!keep) {
            form->app().videoPanelMenu().keepStyleEntry()->trigger();
            EXPECT_EQ(QSettings(store.location(), QSettings::IniFormat).value("srtKeepStyle"),
                      QStringLiteral("0"));
        }
        showWindow();
        ModalWatcher answerNo;
        openVideo();
        EXPECT_EQ(answerNo.texts.size(), 1);
        EXPECT_EQ(commitCue(QStringLiteral("one")), keep ? Kept + "one" : FullDefaultPrefix + "one</b>");
    }
}

}  // namespace
