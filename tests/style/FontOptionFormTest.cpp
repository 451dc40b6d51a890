/*
 * Checks what the font settings dialog reads from the settings file, what it shows, and what a
 * save does to the stored values, the cues and the subtitle file. Tests arrange the store or the
 * document first, act inside withDialog, and look at the results once the dialog has closed. The
 * style lives in several places that can differ: the stored values, the pair used for new cues,
 * and the flag saying that the document is in a custom style. File writes may finish later, so the
 * tests call waitForSaves before they touch or read the subtitle file.
 */
#include "FontOptionFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>

#include "support/ModalWatcher.h"

namespace {

using FontOptionFormTest = FontOptionFixture;

TEST_F(FontOptionFormTest, OpensOnTheDefaultStyle)
{
    // The fixture's startup has already run on an empty settings file and stored this choice.
    EXPECT_EQ(value("srtDefault"), QStringLiteral("1"));
    withDialog([&] {
        EXPECT_TRUE(form.CheckBoxDefault->isChecked());
        EXPECT_FALSE(form.Panel2->isEnabled());
        EXPECT_EQ(form.PanelColor->text(), QStringLiteral("#FFFFFF"));
        EXPECT_EQ(form.PanelName->text(), QStringLiteral(u"黑体"));
        EXPECT_EQ(form.PanelSize->text(), QStringLiteral("18"));
        EXPECT_EQ(form.Edit1->text(), QString());
        // The list holds the sizes 1 to 100 in order, so index i shows i + 1.
        ASSERT_EQ(form.FontSizeComboBox->count(), 100);
        EXPECT_EQ(form.FontSizeComboBox->itemText(0), QStringLiteral("1"));
        EXPECT_EQ(form.FontSizeComboBox->itemText(99), QStringLiteral("100"));
        EXPECT_GT(form.FontNameComboBox->count(), 0);
    });
}

TEST_F(FontOptionFormTest, EmptyChoiceCountsAsAFirstRun)
{
    // Writes to the same file behind the store's back. Each change is synced to disk before
    // startUp, so that startup finds it there.
    QSettings raw(configPath(), QSettings::IniFormat);
    raw.setValue(QStringLiteral("srtFontNameD"), QStringLiteral("Arial"));
    raw.setValue(QStringLiteral("srtDefault"), QStringLiteral("0"));
    raw.sync();
    startUp();
    EXPECT_EQ(value("srtFontNameD"), QStringLiteral("Arial")) << "a stored choice is no first run";

    // An empty srtDefault counts as a missing one: startup writes the defaults again, and they
    // replace the Arial that survived the run above.
    raw.setValue(QStringLiteral("srtDefault"), QString());
    raw.sync();
    startUp();
    EXPECT_EQ(value("srtFontNameD"), QStringLiteral(u"黑体"));
    EXPECT_EQ(value("srtDefault"), QStringLiteral("1"));
    EXPECT_EQ(form.PanelName->text(), QStringLiteral(u"黑体"));
}

TEST_F(FontOptionFormTest, ClearingTheDefaultBoxShowsSavedOrDefaultValues)
{
    withDialog([&] {
        chooseCustom();
        EXPECT_TRUE(form.Panel2->isEnabled());
        EXPECT_EQ(form.PanelColor->text(), QStringLiteral("#FFFFFF"));
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("190"));
        EXPECT_EQ(form.Edit2->text(), QStringLiteral("270"));
    });
    // Stored while the dialog is closed, so the next clearing of the box has to fetch the new
    // values. Nothing was saved from the dialog, so it opens on the default style again and
    // chooseCustom can clear the box a second time.
    store.WriteCurrentStyle(QStringLiteral("#FF0000"), QStringLiteral("Arial"), QStringLiteral("30"),
                            QStringLiteral("5"), QStringLiteral("6"));
    withDialog([&] {
        chooseCustom();
        EXPECT_EQ(form.PanelColor->text(), QStringLiteral("#FF0000"));
        // Red is in the lowest byte, so #FF0000 is 255.
        EXPECT_EQ(style.fields().colorValue, 255u);
        EXPECT_EQ(form.PanelName->text(), QStringLiteral("Arial"));
        EXPECT_EQ(form.PanelSize->text(), QStringLiteral("30"));
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("190")) << "positions are never restored";
    });
}

TEST_F(FontOptionFormTest, PositionBoxesTakeDigitsAndDotsOnly)
{
    withDialog([&] {
        chooseCustom();
        form.Edit1->clear();
        form.Edit1->setFocus();
        // The letter, the minus sign and the blank are dropped one by one, which leaves 19.5.
        QTest::keyClicks(form.Edit1, QStringLiteral("1a- 9.5"));
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("19.5"));
        // Ctrl+V must not put a v into the box. Backspace then removes only the 5, which leaves
        // 19. with its dot.
        QTest::keyClick(form.Edit1, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(form.Edit1, Qt::Key_Backspace);
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("19."));

        QTest::keyClick(form.Edit1, Qt::Key_Return);
        EXPECT_EQ(form.focusWidget(), form.Edit2);
        EXPECT_TRUE(form.isVisible());
        QTest::keyClick(form.Edit2, Qt::Key_Return);
        EXPECT_EQ(form.focusWidget(), form.SaveButton);
        EXPECT_TRUE(form.isVisible());
    });
    // The position goes into the prefix as typed: 19. keeps its trailing dot and is not turned
    // into a number first.
    EXPECT_EQ(style.pair().StylePrefix2, QStringLiteral(u"{\\fn黑体\\fs18\\pos(19.,270)\\}"));
}

TEST_F(FontOptionFormTest, ChoosingANameFromTheList)
{
    withDialog([&] {
        chooseCustom();
        QTest::mouseClick(form.PanelName, Qt::LeftButton);
        EXPECT_TRUE(form.FontNameComboBox->isVisible());
        // Closes only the open list. The combo box itself stays until a choice arrives, which the
        // check after the signal relies on.
        form.FontNameComboBox->hidePopup();
        form.FontNameComboBox->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the test emits it itself.
        emit form.FontNameComboBox->activated(0);
        EXPECT_FALSE(form.FontNameComboBox->isVisible());
        EXPECT_EQ(form.PanelName->text(), form.FontNameComboBox->itemText(0));
    });
}

TEST_F(FontOptionFormTest, SavingACustomStyleRestylesAndStores)
{
    commit(1, QStringLiteral("One"));
    // The closing bold tag inside the text is the same as the one that ends a default-style cue.
    // Restyling removes both, so a</b>b becomes ab.
    commit(2, QStringLiteral("a</b>b"));
    withDialog([&] {
        chooseCustom();
        form.SaveButton->click();
    });
    const QString custom = QStringLiteral(u"<font color=#FFFFFF>{\\fn黑体\\fs18\\pos(190,270)\\}");
    EXPECT_EQ(docs.formatted().lines()[2], custom + QStringLiteral("One"));
    EXPECT_EQ(docs.formatted().lines()[6], custom + QStringLiteral("ab"));
    EXPECT_TRUE(style.CustomStyleActive());
    // The write may still be running after the dialog has closed; reading the file earlier could
    // find the old content.
    docs.waitForSaves();
    QFile file(names.SubtitlePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), docs.formatted().text());
    EXPECT_EQ(value("srtDefault"), QStringLiteral("0"));
    EXPECT_EQ(value("srtFontPosL"), QStringLiteral("190"));

    // Saved again unchanged: not rewritten, so the file is not saved again.
    file.close();
    // Opening for writing empties the file, and the marker then stands in for the subtitles. If
    // the second save wrote the document again, the marker would be gone.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("marker");
    file.close();
    const quint64 revision = docs.formatted().revision();
    withDialog([&] {
        EXPECT_FALSE(form.CheckBoxDefault->isChecked()) << "the dialog reads the custom style back";
        form.SaveButton->click();
    });
    // An unchanged revision shows that the restyle did not touch the document, and the marker
    // below shows that no write followed.
    EXPECT_EQ(docs.formatted().revision(), revision);
    docs.waitForSaves();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("marker"));
}

// A custom style chosen while the document is empty leaves the flag off; the next cues carry
// the custom prefix and "</b>". Saving a custom style then must keep every cue's text.
TEST_F(FontOptionFormTest, CustomStyleChosenOnAnEmptyDocumentLosesNoText)
{
    withDialog([&] {
        chooseCustom();
        form.SaveButton->click();
    });
    // With no cue to restyle, the save leaves the flag off, although new cues already get the
    // custom prefix.
    EXPECT_FALSE(style.CustomStyleActive());
    commit(1, QStringLiteral("Hello"));
    commit(2, QStringLiteral(u"世界"));
    withDialog([&] {
        EXPECT_TRUE(form.CheckBoxDefault->isChecked());
        chooseCustom();
        // A different position makes the new prefix differ from the one the cues carry, so the old
        // prefix has to be found and replaced, not just kept.
        form.Edit1->setText(QStringLiteral("100"));
        form.SaveButton->click();
    });
    const QString custom = QStringLiteral(u"<font color=#FFFFFF>{\\fn黑体\\fs18\\pos(100,270)\\}");
    // The old custom prefix and the closing bold tag are gone and the whole text is left. Taking
    // the flag at its word and stripping the length of a default prefix could cut into the text.
    EXPECT_EQ(docs.formatted().lines()[2], custom + QStringLiteral("Hello"));
    EXPECT_EQ(docs.formatted().lines()[6], custom + QStringLiteral(u"世界"));
    EXPECT_TRUE(style.CustomStyleActive());
}

TEST_F(FontOptionFormTest, SavingTheDefaultStyleStoresTheDefaults)
{
    // Custom values are stored first, so the checks below prove that a save with the box still
    // checked overwrites them.
    store.WriteCurrentStyle(QStringLiteral("#FF0000"), QStringLiteral("Arial"), QStringLiteral("30"),
                            QStringLiteral("5"), QStringLiteral("6"));
    withDialog([&] { form.SaveButton->click(); });
    EXPECT_EQ(value("srtDefault"), QStringLiteral("1"));
    EXPECT_EQ(value("srtFontColor"), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(value("srtFontName"), QStringLiteral(u"黑体"));
    // The default style has no position, so the stored one is emptied and does not fall back to
    // 190.
    EXPECT_EQ(value("srtFontPosL"), QString());
    EXPECT_EQ(style.pair().StylePrefix1 + style.pair().StylePrefix2, FullDefaultPrefix);
}

TEST_F(FontOptionFormTest, DamagedStoredColourIsReportedAndTheDialogOpens)
{
    // The temporary settings object writes its change to disk when it is destroyed at the end of
    // the statement. This is the default style's colour, read when the dialog opens; the next test
    // damages the saved custom one.
    QSettings(configPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("srtFontColorD"), QStringLiteral("#12"));
    ModalWatcher boxes;
    bool opened = false;
    // withDialog acts only once the form is the active modal widget, so this runs after the
    // message box has gone.
    withDialog([&] { opened = form.isVisible(); });
    EXPECT_TRUE(opened);
    // The list must have an entry before the next line reads the first one.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("12"))) << boxes.texts[0].toStdString();
}

// A damaged saved colour stops the fill of the custom fields; the box stays cleared, and the fields it
// unlocks, still showing what they showed, give new cues a custom pair.
TEST_F(FontOptionFormTest, DamagedSavedColourIsReportedAndTheClearedBoxStillUnlocksTheFields)
{
    QSettings(configPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("srtFontColor"), QStringLiteral("#12"));
    ModalWatcher boxes;
    withDialog([&] {
        // Clicking the box is what loads the saved colour, so the message box comes up here and
        // not when the dialog opens.
        QTest::mouseClick(form.CheckBoxDefault, Qt::LeftButton);
        EXPECT_FALSE(form.CheckBoxDefault->isChecked());
        EXPECT_TRUE(form.Panel2->isEnabled()) << "the custom fields follow the box";
        EXPECT_EQ(form.PanelColor->text(), QStringLiteral("#FFFFFF"));
        // The fill stops at the colour, before the positions are set, so the box stays empty where
        // an undamaged store would give 190.
        EXPECT_EQ(form.Edit1->text(), QString());
    });
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("12"))) << boxes.texts[0].toStdString();
    // The cleared box alone decides that the pair is custom; its colour is the one the field still
    // shows.
    EXPECT_EQ(style.pair().StyleIsDefault, QStringLiteral("0"));
    EXPECT_EQ(style.pair().StylePrefix1, QStringLiteral("<font color=#FFFFFF>"));
}

// A formatted file that cannot be written (a folder stands in its place) is reported once, and the
// save goes on: the settings are stored, the dialog closes, and the next change writes the file.
TEST_F(FontOptionFormTest, UnwritableFormattedFileIsReportedAndTheSaveGoesOn)
{
    commit(1, QStringLiteral("One"));
    // The first write has to finish before the file is removed, or it could put the file back and
    // the folder could not be made.
    docs.waitForSaves();
    ASSERT_TRUE(QFile::remove(names.SubtitlePath));
    ASSERT_TRUE(QDir().mkdir(names.SubtitlePath));
    ModalWatcher boxes;
    // Starts as true, so the check below fails if the lambda ends before it reaches the
    // assignment.
    bool openAfterSave = true;
    withDialog([&] {
        chooseCustom();
        form.SaveButton->click();
        openAfterSave = form.isVisible();
    });
    EXPECT_FALSE(openAfterSave);
    docs.waitForSaves();
    // One failed write gives one message. PrintToString lists all the texts if there are more or
    // fewer.
    ASSERT_EQ(boxes.texts.size(), 1) << testing::PrintToString(boxes.texts);
    EXPECT_TRUE(boxes.texts[0].contains(names.SubtitlePath)) << boxes.texts[0].toStdString();
    // Takes what follows the path in the message and asks for at least five characters, so a path
    // without a reason fails whatever language the reason is in.
    EXPECT_GE(
        boxes.texts[0].mid(boxes.texts[0].indexOf(names.SubtitlePath) + names.SubtitlePath.size()).size(), 5)
        << "no reason given: " << boxes.texts[0].toStdString();

    const QString custom = QStringLiteral(u"<font color=#FFFFFF>{\\fn黑体\\fs18\\pos(190,270)\\}");
    // The failed write does not undo the restyle: the document in memory, the flag and the stored
    // settings all move on to the custom style.
    EXPECT_EQ(docs.formatted().lines()[2], custom + QStringLiteral("One"));
    EXPECT_TRUE(style.CustomStyleActive());
    EXPECT_EQ(value("srtDefault"), QStringLiteral("0"));
    EXPECT_EQ(value("srtFontColor"), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(value("srtFontPosU"), QStringLiteral("270"));
    EXPECT_EQ(style.pair().StylePrefix1 + style.pair().StylePrefix2, custom);

    ASSERT_TRUE(QDir().rmdir(names.SubtitlePath));
    // This change starts the next write, now that the folder no longer blocks the path.
    commit(2, QStringLiteral("Two"));
    docs.waitForSaves();
    QFile file(names.SubtitlePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_EQ(written, docs.formatted().text());
    // The first cue was restyled while the file could not be written. Finding it here shows that
    // the write covers the whole document and not just the new cue.
    EXPECT_TRUE(written.contains(custom + QStringLiteral("One\r\n"))) << written.toStdString();
    EXPECT_EQ(boxes.texts.size(), 1);
}

// fontconfig, which renderers use to find a font by its \fn name, judges the list: every name is
// one of its family names, offered once, and every installed family is offered by one of its names.
TEST_F(FontOptionFormTest, FontListOffersEachFamilyOnceByANameRenderersFind)
{
    QProcess fcList;
    // The pattern ":" matches every font, and "family" limits each line to the font's family
    // names, separated by commas when it has several.
    fcList.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    ASSERT_TRUE(fcList.waitForFinished(-1));
    ASSERT_EQ(fcList.exitCode(), 0);
    // families keeps the names of one font together, so that any of them can satisfy the check
    // below; known holds them all in one set, to test a single offered name.
    QList<QStringList> families;
    QSet<QString> known;
    for (const QString& line :
         QString::fromUtf8(fcList.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        families << line.split(u',');
        for (const QString& name : families.last())
            known.insert(name);
    }
    // With no families the last loop would have nothing to check and would pass.
    ASSERT_FALSE(families.isEmpty());

    QStringList offered;
    withDialog([&] {
        for (int i = 0; i < form.FontNameComboBox->count(); ++i)
            offered << form.FontNameComboBox->itemText(i);
    });
    QSet<QString> seen;
    for (const QString& name : offered) {
        EXPECT_TRUE(known.contains(name)) << "not a family fontconfig knows: " << name.toStdString();
        // seen grows as the list is read, so a name already in it is a repeat. The finished set
        // then serves the search for missing families.
        EXPECT_FALSE(seen.contains(name)) << "offered twice: " << name.toStdString();
        seen.insert(name);
    }
    for (const QStringList& names : families) {
        // One name is enough: a family with both an English and a Chinese name counts as offered
        // under either.
        EXPECT_TRUE(
            std::any_of(names.begin(), names.end(), [&](const QString& n) { return seen.contains(n); }))
            << "missing: " << names.join(u',').toStdString();
    }
    QStringList sorted = offered;
    // The offered list is compared with a copy sorted without regard to case, so names in small
    // letters belong among the others and not after them.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(offered, sorted);
}

}  // namespace
