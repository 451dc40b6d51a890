/*
 * Checks how text is split into lines and how a SubtitleDocument joins them again. Joined text
 * ends each line with CR LF. The change handler runs within the editing call, so a plain counter
 * shows how often it fired.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include "subtitles/SubtitleDocument.h"

namespace {

TEST(SplitDocumentLines, LineBreaks)
{
    struct Case {
        const char* text;
        QStringList lines;
    };
    // A break ends a line rather than separating two: empty text has no lines, a lone CR LF gives
    // one empty line, and nothing follows a final break.
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\n\r\nb", {"a", "", "b"}},
        // Old Mac files end their lines with CR alone.
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb\r\n", {"a", "", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitDocumentLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(SubtitleDocument, EveryOperationIsOneChange)
{
    SubtitleDocument doc;
    int changes = 0;
    doc.setChangeHandler([&] { ++changes; });

    doc.appendLines({"1", "00:00:01,000 --> 00:00:02,000", "Hi", ""});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(doc.text(), QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\nHi\r\n\r\n"));

    doc.replaceText(QStringLiteral("x\r\ny\r\n"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(doc.lines(), QStringList({"x", "y"}));

    doc.setLine(1, QStringLiteral("z"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(doc.text(), QStringLiteral("x\r\nz\r\n"));

    // Emptying the document does not call the handler, so the count stays at 3.
    doc.clear();
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_EQ(doc.text(), QString());
}

TEST(SubtitleDocument, ReplacedTextRoundTrips)
{
    SubtitleDocument doc;
    const QString text = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\n  blanks kept  \r\n\r\n");
    doc.replaceText(text);
    EXPECT_EQ(doc.text(), text);
    // The last line gains a CR LF it did not have, so this text comes back two characters longer.
    doc.replaceText(QStringLiteral("no final break"));
    EXPECT_EQ(doc.text(), QStringLiteral("no final break\r\n"));
}

}  // namespace
