/*
 * Pins down the conversions between a playback position in seconds and a subtitle time code, in
 * both directions. Going out, the milliseconds are cut, not rounded, but only after the value has
 * been rounded to fifteen digits, so a double just under its decimal value does not lose a
 * millisecond. Coming back, fields are read by their place in the text, and bad ones raise
 * ConversionError. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "capture/TimeCode.h"
#include "common/Errors.h"

namespace {

struct PositionCase {
    const char* positionString;
    double seconds;
    // Keep this ASCII: its strlen is compared with TimeCodeLength, so bytes and characters must
    // agree.
    const char* timeCode;
};

class TimeCodeFromPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(TimeCodeFromPositionTest, JoinsStringAndMilliseconds)
{
    const PositionCase& c = GetParam();
    const QString positionString = QString::fromUtf8(c.positionString);
    EXPECT_EQ(TimeCodeFromPosition(positionString, c.seconds), QString::fromUtf8(c.timeCode));
    // The timer checks a time code's length without making it.
    EXPECT_EQ(TimeCodeLength(positionString), qsizetype(std::strlen(c.timeCode)));
}

// A five-character position gains "00:" in front, while the empty and the seven-character ones
// stay as they are. 75.1239 gives 123, which shows the cut; rounding to milliseconds would give
// 124.
INSTANTIATE_TEST_SUITE_P(Table, TimeCodeFromPositionTest,
                         ::testing::Values(PositionCase{"01:15", 75.1234567, "00:01:15,123"},
                                           PositionCase{"00:07", 7, "00:00:07,000"},
                                           PositionCase{"00:12", 12.5, "00:00:12,500"},
                                           PositionCase{"00:12", 12.05, "00:00:12,050"},
                                           PositionCase{"00:12", 12.005, "00:00:12,005"},
                                           PositionCase{"00:12", 12.346, "00:00:12,346"},
                                           PositionCase{"01:15", 75.1239, "00:01:15,123"},
                                           PositionCase{"00:00", 0.00005, "00:00:00,000"},
                                           PositionCase{"01:02:03", 3723.45, "01:02:03,450"},
                                           PositionCase{"", 0, ",000"},
                                           PositionCase{"1:02:03", 3723.25, "1:02:03,250"}));

TEST(TimeCodeFromSeconds, WholeSecondsAndMillisecondsFromOneRounding)
{
    // Seconds and milliseconds must come from the same rounded value: for 2.9999999999999996,
    // mixing the two would give 00:00:02,000, a whole second early.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00,000"},
        {3.001, "00:00:03,001"},
        {12.346, "00:00:12,346"},              // the double lies just below: cut, it would read 345
        {2.9999999999999996, "00:00:03,000"},  // floored alone, the seconds would read 02
        {59.9999, "00:00:59,999"},
        {3723.45, "01:02:03,450"},
        {36000.001, "10:00:00,001"},
    };
    for (const auto& [seconds, timeCode] : cases)
        EXPECT_EQ(TimeCodeFromSeconds(seconds), QString::fromUtf8(timeCode)) << seconds;
}

TEST(MillisecondsText, RoundsToFifteenDigitsBeforeCutting)
{
    // The double nearest 12.346 lies just below it; the 15-digit rounding lifts it back.
    EXPECT_EQ(MillisecondsText(12.346), QStringLiteral("346"));
    EXPECT_EQ(MillisecondsText(0.999), QStringLiteral("999"));
    EXPECT_EQ(MillisecondsText(59.9999), QStringLiteral("999"));
    EXPECT_EQ(MillisecondsText(36000.001), QStringLiteral("001"));
    // Not a number still yields three digits, so the time code keeps its shape.
    EXPECT_EQ(MillisecondsText(std::nan("")), QStringLiteral("000"));
}

// Leaves digits on the stack where the locals of the next call will lie.
[[gnu::noinline]] void scribbleDigitsOnStack()
{
    // Volatile, because the compiler could otherwise drop writes to an array that nobody reads.
    volatile char junk[4096];
    for (volatile char& c : junk)
        c = '7';
}

TEST(MillisecondsText, ReadsOnlyWhatItWrote)
{
    // Digits left over behind the exponent once turned 2.059 into "205".
    for (int i = 0; i < 50; ++i) {
        scribbleDigitsOnStack();
        EXPECT_EQ(MillisecondsText(2.059), QStringLiteral("059"));
        scribbleDigitsOnStack();
        EXPECT_EQ(MillisecondsText(0.5), QStringLiteral("500"));
    }
}

TEST(TimeCodeToSeconds, ReadsFieldsByPosition)
{
    struct Case {
        const char* text;
        long double seconds;
    };
    for (const Case& c : {Case{"01:02:03,456", 3723.456L}, Case{"00:00:00,000", 0},
                          Case{"00:00:00,001", 0.001L}, Case{"10:00:00,000", 36000},
                          Case{"01.02.03.456", 3723.456L}, Case{"00:01:02,345 trailing", 62.345L}}) {
        EXPECT_NEAR(static_cast<double>(TimeCodeToSeconds(QString::fromUtf8(c.text))),
                    static_cast<double>(c.seconds), 1e-12)
            << c.text;
    }
    // Compared without narrowing: where long double is wider than double, a result computed in
    // double would miss 0.001L.
    EXPECT_EQ(TimeCodeToSeconds(QStringLiteral("00:00:00,001")), 0.001L);
}

TEST(TimeCodeToSeconds, FailsOnMissingOrNonNumericFields)
{
    // "0x0" must fail as a whole field, not be read as hexadecimal or as its leading zero.
    for (const char* text : {"00:12", "", "ab:00:00,000", "00:00:00,0x0", "00:00:00"})
        EXPECT_THROW(TimeCodeToSeconds(QString::fromUtf8(text)), ConversionError) << text;
}

}  // namespace
