#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "capture/CaptureState.h"
#include "style/FontOptionUnit.h"
#include "style/StyleStore.h"
#include "subtitles/CueBlock.h"
#include "subtitles/SubtitleDocuments.h"
#include "subtitles/SubtitleFiles.h"
#include "support/ModalWatcher.h"
#include "support/QtPrint.h"

namespace {

class FontOptionFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetVideoNames(state, dir.filePath(QStringLiteral("talk.mp4")));
        state.SubtitlePath = FormattedSubtitlePath(state);
        form.StyleStartup();
        form.pair().setDefault();
    }

    // Shows the dialog, lets the test act on it once it is up (and no message box is open),
    // and makes sure it is closed afterwards.
    template <typename F>
    void withDialog(F act)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &form, [&] {
            if (!form.isVisible() || QApplication::activeModalWidget() != &form)
                return;
            poll.stop();
            act();
            if (form.isVisible())
                form.close();
        });
        poll.start(5);
        form.exec();
    }

    void commit(int n, const QString& text)
    {
        docs.AppendCueBlock(n, QStringLiteral("00:00:0%1,000").arg(n), QStringLiteral("00:00:0%1,500").arg(n), text,
                            form.pair(), state.CustomStyleActive);
    }

    void chooseCustom()
    {
        QTest::mouseClick(form.CheckBoxDefault, Qt::LeftButton);
        ASSERT_FALSE(form.CheckBoxDefault->isChecked());
    }

    QString value(const char* name) const { return store.ReadStyleValue(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    CaptureState state;
    SubtitleDocuments docs{state, [](const QString&) {}};
    TFontOptionForm form{store, docs, state, nullptr};
};

TEST_F(FontOptionFormTest, OpensOnTheDefaultStyle)
{
    EXPECT_EQ(value("srtDefault"), QStringLiteral("1"));
    withDialog([&] {
        EXPECT_TRUE(form.CheckBoxDefault->isChecked());
        EXPECT_FALSE(form.Panel2->isEnabled());
        EXPECT_EQ(form.PanelColor->text(), QStringLiteral("#FFFFFF"));
        EXPECT_EQ(form.PanelName->text(), QStringLiteral(u"黑体"));
        EXPECT_EQ(form.PanelSize->text(), QStringLiteral("18"));
        EXPECT_EQ(form.Edit1->text(), QString());
        ASSERT_EQ(form.FontSizeComboBox->count(), 100);
        EXPECT_EQ(form.FontSizeComboBox->itemText(0), QStringLiteral("1"));
        EXPECT_EQ(form.FontSizeComboBox->itemText(99), QStringLiteral("100"));
        EXPECT_GT(form.FontNameComboBox->count(), 0);
    });
}

TEST_F(FontOptionFormTest, EmptyChoiceCountsAsAFirstRun)
{
    QSettings raw(dir.filePath(QStringLiteral("config/Cuewright.conf")), QSettings::IniFormat);
    raw.setValue(QStringLiteral("srtFontNameD"), QStringLiteral("Arial"));
    raw.setValue(QStringLiteral("srtDefault"), QStringLiteral("0"));
    raw.sync();
    form.StyleStartup();
    EXPECT_EQ(value("srtFontNameD"), QStringLiteral("Arial")) << "a stored choice is no first run";

    raw.setValue(QStringLiteral("srtDefault"), QString());
    raw.sync();
    form.StyleStartup();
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
    store.WriteCurrentStyle(QStringLiteral("#FF0000"), QStringLiteral("Arial"), QStringLiteral("30"),
                            QStringLiteral("5"), QStringLiteral("6"));
    withDialog([&] {
        chooseCustom();
        EXPECT_EQ(form.PanelColor->text(), QStringLiteral("#FF0000"));
        EXPECT_EQ(form.fields().colorValue, 255u);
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
        QTest::keyClicks(form.Edit1, QStringLiteral("1a- 9.5"));
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("19.5"));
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
    EXPECT_EQ(form.pair().StylePrefix2, QStringLiteral(u"{\\fn黑体\\fs18\\pos(19.,270)\\}"));
}

TEST_F(FontOptionFormTest, ChoosingANameFromTheList)
{
    withDialog([&] {
        chooseCustom();
        QTest::mouseClick(form.PanelName, Qt::LeftButton);
        EXPECT_TRUE(form.FontNameComboBox->isVisible());
        form.FontNameComboBox->hidePopup();
        form.FontNameComboBox->setCurrentIndex(0);
        emit form.FontNameComboBox->activated(0);
        EXPECT_FALSE(form.FontNameComboBox->isVisible());
        EXPECT_EQ(form.PanelName->text(), form.FontNameComboBox->itemText(0));
    });
}

TEST_F(FontOptionFormTest, CloseBoxSetsThePairButStoresAndRestylesNothing)
{
    commit(1, QStringLiteral("Hi"));
    const QString before = docs.formatted().text();
    withDialog([&] {
        chooseCustom();
        form.close();
    });
    EXPECT_EQ(form.pair().StylePrefix1, QStringLiteral("<font color=#FFFFFF>"));
    EXPECT_EQ(form.pair().StyleIsDefault, QStringLiteral("0"));
    EXPECT_EQ(docs.formatted().text(), before);
    EXPECT_EQ(value("srtDefault"), QStringLiteral("1"));
    EXPECT_EQ(value("srtFontColor"), QString());
    EXPECT_FALSE(state.CustomStyleActive);
    commit(2, QStringLiteral("Two"));
    EXPECT_TRUE(docs.formatted().lines()[6].endsWith(QStringLiteral("Two</b>"))) << "the flag is still off";
}

TEST_F(FontOptionFormTest, SavingACustomStyleRestylesAndStores)
{
    commit(1, QStringLiteral("One"));
    commit(2, QStringLiteral("a</b>b"));
    withDialog([&] {
        chooseCustom();
        form.SaveButton->click();
    });
    const QString custom = QStringLiteral(u"<font color=#FFFFFF>{\\fn黑体\\fs18\\pos(190,270)\\}");
    EXPECT_EQ(docs.formatted().lines()[2], custom + QStringLiteral("One"));
    EXPECT_EQ(docs.formatted().lines()[6], custom + QStringLiteral("ab"));
    EXPECT_TRUE(state.CustomStyleActive);
    QFile file(state.SubtitlePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), docs.formatted().text());
    EXPECT_EQ(value("srtDefault"), QStringLiteral("0"));
    EXPECT_EQ(value("srtFontPosL"), QStringLiteral("190"));

    // Saved again unchanged: not rewritten, so the file is not saved again.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("marker");
    file.close();
    const quint64 revision = docs.formatted().revision();
    withDialog([&] {
        EXPECT_FALSE(form.CheckBoxDefault->isChecked()) << "the dialog reads the custom style back";
        form.SaveButton->click();
    });
    EXPECT_EQ(docs.formatted().revision(), revision);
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
    EXPECT_FALSE(state.CustomStyleActive);
    commit(1, QStringLiteral("Hello"));
    commit(2, QStringLiteral(u"世界"));
    withDialog([&] {
        EXPECT_TRUE(form.CheckBoxDefault->isChecked());
        chooseCustom();
        form.Edit1->setText(QStringLiteral("100"));
        form.SaveButton->click();
    });
    const QString custom = QStringLiteral(u"<font color=#FFFFFF>{\\fn黑体\\fs18\\pos(100,270)\\}");
    EXPECT_EQ(docs.formatted().lines()[2], custom + QStringLiteral("Hello"));
    EXPECT_EQ(docs.formatted().lines()[6], custom + QStringLiteral(u"世界"));
    EXPECT_TRUE(state.CustomStyleActive);
}

TEST_F(FontOptionFormTest, SavingTheDefaultStyleStoresTheDefaults)
{
    store.WriteCurrentStyle(QStringLiteral("#FF0000"), QStringLiteral("Arial"), QStringLiteral("30"),
                            QStringLiteral("5"), QStringLiteral("6"));
    withDialog([&] { form.SaveButton->click(); });
    EXPECT_EQ(value("srtDefault"), QStringLiteral("1"));
    EXPECT_EQ(value("srtFontColor"), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(value("srtFontName"), QStringLiteral(u"黑体"));
    EXPECT_EQ(value("srtFontPosL"), QString());
    EXPECT_EQ(form.pair().StylePrefix1 + form.pair().StylePrefix2, FullDefaultPrefix);
}

TEST_F(FontOptionFormTest, DamagedStoredColourIsReportedAndTheDialogOpens)
{
    QSettings(dir.filePath(QStringLiteral("config/Cuewright.conf")), QSettings::IniFormat)
        .setValue(QStringLiteral("srtFontColorD"), QStringLiteral("#12"));
    ModalWatcher boxes;
    bool opened = false;
    withDialog([&] { opened = form.isVisible(); });
    EXPECT_TRUE(opened);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("12"))) << boxes.texts[0].toStdString();
}

}  // namespace
