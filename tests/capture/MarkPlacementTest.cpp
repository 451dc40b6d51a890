// Where a mark lands for a key press, and the stored reaction time that moves it.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "capture/MarkPlacement.h"
#include "style/StyleStore.h"
#include "support/QtPrint.h"

namespace {

// The mark is the press less the reaction time, but not below the floor: 5 - 0.3 gives 4.7, while
// 3.1 - 0.3 = 2.8 is raised to the floor of 3. A press already before the floor is returned as it
// is, so 2.5 stays 2.5 and is not raised to 3.
TEST(PlaceMark, ReactionTimeWithinItsBounds)
{
    struct Case {
        const char* name;
        // The comparison below is exact, so fractions carry the L suffix; a double 4.7 could
        // differ from the long double result.
        long double press, reaction, floor, mark;
    };
    const Case cases[] = {
        {"no reaction time: the press", 5, 0, 0, 5},
        {"no reaction time, the press before the floor", 2, 0, 3, 2},
        {"moved back by the reaction time", 5, 0.3L, 0, 4.7L},
        {"a start never before 0", 0.2L, 0.3L, 0, 0},
        {"at the floor, where the reaction time reaches past it", 3.1L, 0.3L, 3, 3},
        {"the end a millisecond after the start at the least", 1.2L, 0.5L, 1.001L, 1.001L},
        {"a press at the floor stays there", 3, 0.3L, 3, 3},
        {"a press before the floor is not moved", 2.5L, 0.3L, 3, 2.5L},
        {"far past the floor", 100, 0.5L, 3, 99.5L},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceMark(c.press, c.reaction, c.floor), c.mark) << c.name;
}

TEST(ReactionTimeStore, ReadsWhatIsStoredWithinItsBounds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cuewright.conf"));
    const StyleStore store(path);
    EXPECT_EQ(ReadReactionTime(store), 0) << "nothing stored";
    // Values are held between 0 and 500, spaces around a number are accepted, and text that is not
    // a whole number reads as 0.
    const std::pair<const char*, int> stored[] = {{"300", 300}, {" 200 ", 200}, {"500", 500},
                                                  {"900", 500}, {"-40", 0},     {"abc", 0},
                                                  {"", 0},      {"12.5", 0},    {"0", 0}};
    for (const auto& [text, milliseconds] : stored) {
        // The temporary QSettings is destroyed at the end of this statement, which writes the file
        // before the store reads it.
        QSettings(path, QSettings::IniFormat)
            .setValue(QStringLiteral("srtReactionTime"), QString::fromLatin1(text));
        EXPECT_EQ(ReadReactionTime(store), milliseconds) << text;
    }

    // Stored as a string value of the top level, in milliseconds, bounded.
    for (const auto& [written, text] : {std::pair{300, "300"}, {0, "0"}, {750, "500"}, {-5, "0"}}) {
        WriteReactionTime(store, written);
        // Reads the file directly, because ReadReactionTime applies the bounds itself and would
        // hide a 750 stored unbounded.
        const QSettings raw(path, QSettings::IniFormat);
        EXPECT_EQ(raw.value(QStringLiteral("srtReactionTime")).toString(), QString::fromLatin1(text))
            << written;
        EXPECT_EQ(raw.childGroups(), QStringList());
    }
}

}  // namespace
