/*
 * Checks how style settings are kept in a settings file and how a document's first line is turned
 * back into style fields. Values go through a StyleStore over a temporary file; some tests look at
 * or damage that same file through a QSettings of their own. ReadDocumentStyle then combines the
 * line, a flag saying whether a custom style is active, and the stored defaults, and may clear the
 * flag. A round trip with BuildCustomPrefixPair ties the writing of prefixes to the reading of
 * them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "common/Errors.h"
#include "style/StyleFromDocument.h"
#include "style/StyleStore.h"
#include "support/QtPrint.h"

namespace {

// GoogleTest builds a new fixture for each test, so no settings carry over from one test to the
// next.
class StyleStoreTest : public ::testing::Test {
protected:
    // The order of these three members matters: path is made from dir and store from path.
    // Destruction runs the other way, so the store is gone before the folder is removed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Cuewright/Cuewright.conf"));
    StyleStore store{path};
};

TEST_F(StyleStoreTest, FirstRunDefaultsAndSavesAtTheTopLevel)
{
    // Before anything is written, a missing key reads as an empty string rather than failing.
    EXPECT_EQ(store.ReadStyleValue(QStringLiteral("srtDefault")), QString());
    store.WriteFirstRunDefaults();
    store.WriteStyleChoice(QStringLiteral("0"));
    // The padding shows which values are trimmed: colour, name and size come back with their
    // spaces, while " 190 " is stored as "190" and "\t270" as "270".
    store.WriteCurrentStyle(QStringLiteral(" #FF0000"), QStringLiteral(u"宋体 "), QStringLiteral(" 20"),
                            QStringLiteral(" 190 "), QStringLiteral("\t270"));

    const QSettings raw(path, QSettings::IniFormat);
    // A key saved under a group would appear here, so this pins the names to the top level.
    EXPECT_TRUE(raw.childGroups().isEmpty());
    const std::pair<const char*, QString> expected[] = {
        {"srtFontColorD", "#FFFFFF"}, {"srtFontNameD", QStringLiteral(u"黑体")},
        {"srtFontSizeD", "18"},       {"srtFontPosLD", ""},
        {"srtFontPosUD", ""},         {"srtDefault", "0"},
        {"srtBord", "bord0"},         {"srtShad", "Shad3"},
        {"srtFontColor", " #FF0000"}, {"srtFontName", QStringLiteral(u"宋体 ")},
        {"srtFontSize", " 20"},       {"srtFontPosL", "190"},
        {"srtFontPosU", "270"},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(store.ReadStyleValue(QString::fromLatin1(name)), value) << name;
        // A missing key also reads as empty, so for srtFontPosLD and srtFontPosUD only this check
        // shows that the key was written.
        EXPECT_TRUE(raw.contains(QString::fromLatin1(name))) << name;
    }
}

TEST_F(StyleStoreTest, UnwritableStoreIsReportedForWhatWasSaved)
{
    // A folder where the settings file should be: no write can succeed, even as root.
    ASSERT_TRUE(QDir().mkpath(path));
    // Gives the message of the Failure thrown by the write, or an empty string if none was, so a
    // write that wrongly succeeds fails the comparison too.
    const auto message = [](auto write) {
        try {
            write();
        } catch (const Failure& failure) {
            return failure.message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { store.WriteStyleChoice(QStringLiteral("1")); }),
              QStringLiteral(u"无法保存字体设置到 ") + path);
    // A value of the window's own (a reaction time) is no font setting.
    EXPECT_EQ(
        message([&] { store.WriteStyleValue(QStringLiteral("srtReactionTime"), QStringLiteral("300")); }),
        QStringLiteral(u"无法保存设置到 ") + path);
}

TEST_F(StyleStoreTest, ReadDocumentStyle)
{
    store.WriteFirstRunDefaults();
    const QString customLine = QStringLiteral(u"<font color=#1A2B3C>{\\fn微软雅黑\\fs24\\pos(190,270)\\}Hi");
    struct Case {
        const char* name;
        QString line;
        bool activeBefore;
        bool activeAfter;
        StyleFields fields;
    };
    // The same values WriteFirstRunDefaults stores, with both positions empty. The colour number
    // holds red in its lowest byte, which white cannot show but "#1A2B3C" below does: it becomes
    // 0x3C2B1A.
    const StyleFields defaults{QStringLiteral("#FFFFFF"),
                               0xFFFFFF,
                               QStringLiteral(u"黑体"),
                               QStringLiteral("18"),
                               QString(),
                               QString(),
                               true};
    // The flag stays on only if it was on and the line has a custom prefix. A custom line never
    // turns it on: with the flag off, the defaults are read instead.
    const Case cases[] = {
        {"empty document", {}, true, false, defaults},
        {"default line", FullDefaultPrefix + QStringLiteral("Hi</b>"), true, false, defaults},
        {"custom line, flag on",
         customLine,
         true,
         true,
         {QStringLiteral("#1A2B3C"), 0x3C2B1A, QStringLiteral(u"微软雅黑"), QStringLiteral("24"),
          QStringLiteral("190"), QStringLiteral("270"), false}},
        {"custom line, flag off", customLine, false, false, defaults},
        // Read by the prefix's delimiters, so any width reads back whole.
        {"size 8",
         QStringLiteral("<font color=#1A2B3C>{\\fnArial\\fs8\\pos(90,1000)\\}Hi"),
         true,
         true,
         {QStringLiteral("#1A2B3C"), 0x3C2B1A, QStringLiteral("Arial"), QStringLiteral("8"),
          QStringLiteral("90"), QStringLiteral("1000"), false}},
    };
    for (const Case& c : cases) {
        bool active = c.activeBefore;
        StyleFields fields;
        ReadDocumentStyle(c.line, active, fields, store);
        EXPECT_EQ(active, c.activeAfter) << c.name;
        EXPECT_EQ(fields.isDefault, c.fields.isDefault) << c.name;
        EXPECT_EQ(fields.colorText, c.fields.colorText) << c.name;
        EXPECT_EQ(fields.colorValue, c.fields.colorValue) << c.name;
        EXPECT_EQ(fields.fontName, c.fields.fontName) << c.name;
        EXPECT_EQ(fields.sizeText, c.fields.sizeText) << c.name;
        EXPECT_EQ(fields.leftText, c.fields.leftText) << c.name;
        EXPECT_EQ(fields.topText, c.fields.topText) << c.name;
    }
}

// A custom prefix written for any size and place reads back as written, so the cues committed after a
// continue get the very prefix the file's cues carry.
TEST_F(StyleStoreTest, EveryCustomPrefixReadsBackAsWritten)
{
    store.WriteFirstRunDefaults();
    const QStringList sizes{"1", "8", "18", "99", "100"};
    // Positions must survive as text, so "12.5" and even ".", which is no number, have to come
    // back unchanged.
    const QStringList places{"0", "9", "90", "270", "1000", "9999", "12.5", "."};
    for (const QString& size : sizes) {
        for (const QString& left : places) {
            for (const QString& top : places) {
                StyleFields written{
                    QStringLiteral("#FFFF00"), 0x00FFFF, QStringLiteral(u"黑体"), size, left, top, false};
                StylePair pair;
                BuildCustomPrefixPair(pair, written);
                // Must start as true, or the reader would return the stored defaults in spite of
                // the custom prefix.
                bool active = true;
                StyleFields read;
                ReadDocumentStyle(pair.StylePrefix1 + pair.StylePrefix2 + QStringLiteral(u"你好"), active,
                                  read, store);
                StylePair again;
                BuildCustomPrefixPair(again, read);
                EXPECT_TRUE(active);
                // The two parts are compared joined, so where the prefix is split between them is
                // not checked.
                EXPECT_EQ(again.StylePrefix1 + again.StylePrefix2, pair.StylePrefix1 + pair.StylePrefix2)
                    << size.toStdString() << " " << left.toStdString() << "," << top.toStdString();
            }
        }
    }
}

TEST_F(StyleStoreTest, DamagedColourFailsAfterTheFieldsBeforeIt)
{
    // The temporary QSettings is destroyed at the end of this statement, which writes the value
    // out before the store reads it.
    QSettings(path, QSettings::IniFormat)
        .setValue(QStringLiteral("srtFontColorD"), QStringLiteral("#GG0000"));
    StyleFields fields;
    bool active = false;
    EXPECT_THROW(ReadDocumentStyle(QString(), active, fields, store), ConversionError);
    // The caller's fields are filled in place and not rolled back: the colour text is already set
    // when its conversion throws, and the font name is still untouched.
    EXPECT_EQ(fields.colorText, QStringLiteral("#GG0000"));
    EXPECT_EQ(fields.fontName, QString());
}

}  // namespace
