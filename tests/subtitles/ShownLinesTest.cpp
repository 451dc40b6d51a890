#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "subtitles/ShownLines.h"

namespace {

const QChar StandIn = QChar(QChar::ReplacementCharacter);

TEST(ShownLine, OneWidgetLinePerDocumentLine)
{
    struct Case {
        QString line;
        QString shown;
    };
    // Characters are replaced one for one, so positions before the cut agree in both forms. Qt
    // text documents start a new block at a carriage return or paragraph separator and use U+FDD0
    // and U+FDD1 as frame marks; a line separator breaks only within a block and may stay.
    const Case cases[] = {
        {"00:00:01,000 --> 00:00:02,000", "00:00:01,000 --> 00:00:02,000"},
        {QStringLiteral(u"你好 "), QStringLiteral(u"你好 ")},
        {"text\r", QStringLiteral("text") + StandIn},
        {QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + QChar(0xFDD0) + QChar(0xFDD1) + "b",
         QStringLiteral("a") + StandIn + StandIn + StandIn + "b"},
        {QStringLiteral("a") + QChar(QChar::LineSeparator),
         QStringLiteral("a") + QChar(QChar::LineSeparator)},
        {QString(1500, u'x'), QString(MaxShownLineLength, u'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownLine(c.line), c.shown) << c.line.left(40).toStdString();
}

TEST(MergeShownEdit, TakesTheChangedStretchAndKeepsTheRest)
{
    struct Case {
        const char* what;
        QString line;
        QString edited;
        QString merged;
    };
    // The shown form stops before "TAIL". Typing "y" in front therefore yields an edited text
    // without the tail, and the merge must put it back.
    const QString longLine = QString(MaxShownLineLength, u'x') + "TAIL";
    const Case cases[] = {
        {"typed at the end", "Hello", "Hello!", "Hello!"},
        {"deleted inside", "Hello", "Hllo", "Hllo"},
        {"a doubled letter", "aa", "aaa", "aaa"},
        {"all of it replaced", "abc", QStringLiteral(u"你"), QStringLiteral(u"你")},
        {"emptied", "abc", "", ""},
        {"a stand-in kept behind the edit", "a\rb", QStringLiteral("a") + StandIn + "bc", "a\rbc"},
        {"a stand-in kept before the edit", "a\rb", QStringLiteral("Xa") + StandIn + "b", "Xa\rb"},
        {"the hidden tail kept", longLine, "y" + QString(MaxShownLineLength, u'x'), "y" + longLine},
        {"unchanged", "same", "same", "same"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeShownEdit(c.line, c.edited), c.merged) << c.what;
}

// CR LF counts as one break, so "\r\n\r\n" gives two blanks, not four. A line separator is a break
// here, although ShownLine keeps it.
TEST(JoinLineBreaks, EveryBreakBecomesOneBlank)
{
    struct Case {
        QString text;
        QString joined;
    };
    const Case cases[] = {
        {"one line", "one line"},
        {"a\r\nb", "a b"},
        {"a\nb\rc", "a b c"},
        {QStringLiteral("a") + QChar(QChar::LineSeparator) + "b" + QChar(QChar::ParagraphSeparator), "a b "},
        {"\r\n\r\n", "  "},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinLineBreaks(c.text), c.joined);
        EXPECT_FALSE(HasLineBreak(JoinLineBreaks(c.text)));
    }
    EXPECT_TRUE(HasLineBreak(QStringLiteral("a\nb")));
    EXPECT_FALSE(HasLineBreak(QStringLiteral(u"你好")));
}

}  // namespace
