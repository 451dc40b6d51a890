// Run with the slow-sync shim preloaded (ctest does): every file save takes a second at least.

#include <dlfcn.h>

#include <atomic>

#include "EditingFixture.h"
#include "subtitles/SubtitleFiles.h"

namespace {

// The shim's own figures; null where it is not loaded.
const long* syncDelayMs()
{
    return static_cast<const long*>(dlsym(RTLD_DEFAULT, "cuewright_slow_sync_ms"));
}
std::atomic<long>& syncCalls()
{
    return *static_cast<std::atomic<long>*>(dlsym(RTLD_DEFAULT, "cuewright_slow_sync_calls"));
}

class SlowStorageTest : public EditingFixture {
protected:
    void SetUp() override
    {
        ASSERT_NE(syncDelayMs(), nullptr) << "run with the slow-sync shim in LD_PRELOAD";
        ASSERT_GE(*syncDelayMs(), 500);
        EditingFixture::SetUp();
    }

    // What the file holds now, the saves still on their way or not.
    QByteArray onDisk(const char* name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Each key in the cue list is shown at once, long before the first of its saves is on disk; the
// files then take the last key, and a close meanwhile waits for them and asks nothing.
TEST_F(SlowStorageTest, KeysInTheCueListAreAnsweredWhileTheFilesAreWritten)
{
    openVideo();
    form.app().documents().AppendCueBlock(1, QStringLiteral("00:00:05,000"), QStringLiteral("00:00:07,500"),
                                          QStringLiteral("Hello"), form.app().currentStyle().pair(), false);
    form.app().marks().CueCount = 1;
    expectFilesMatchDocuments();
    form.WMHotKey(HotKey::F7);
    placeCaret(2);
    const QByteArray plainBefore = onDisk("NoFormattalk.srt");
    const QByteArray formattedBefore = onDisk("talk.srt");

    const long syncsBefore = syncCalls();
    const QString typed = QStringLiteral("abcdefghij");
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(list(), typed[i].toLatin1());
        const QString shown = QStringLiteral("Hello") + typed.left(i + 1);
        EXPECT_EQ(list()->document()->findBlockByNumber(2).text(), shown);
        EXPECT_EQ(plainLines()[2], shown);
        ASSERT_EQ(onDisk("NoFormattalk.srt"), plainBefore) << "key " << i << " waited for the plain file";
    }
    EXPECT_EQ(form.app().documents().filesBehind(),
              QStringList({file("talk.srt"), file("NoFormattalk.srt")}));
    EXPECT_EQ(onDisk("talk.srt"), formattedBefore) << "a key waited for the formatted file";

    // The last key reaches the file: keys typed meanwhile are written once, not one by one.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return onDisk("NoFormattalk.srt").contains("Helloabcdefghij\r\n"); }, 30000));
    form.app().documents().waitForSaves();
    // The last key's two files, and before them at most the one write under way when the keys came (the
    // first key's formatted file, where the save thread took it before the keys were done).
    const long syncs = syncCalls() - syncsBefore;
    EXPECT_GE(syncs, 2);
    EXPECT_LE(syncs, 3) << "keys typed meanwhile were written one by one";
    EXPECT_EQ(form.app().documents().filesBehind(), QStringList());
    expectFilesMatchDocuments();

    // Closing while a key's saves are on their way: the window waits for them, then has nothing to ask.
    QTest::keyClick(list(), 'k');
    EXPECT_FALSE(form.app().documents().filesBehind().isEmpty());
    MessageBoxAnswerer answerer = MessageBoxAnswerer::pressEnter();
    form.close();
    EXPECT_EQ(answerer.texts, QStringList());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(onDisk("NoFormattalk.srt").contains("Helloabcdefghijk\r\n"));
    EXPECT_TRUE(onDisk("talk.srt").contains("Helloabcdefghijk</b>\r\n"));
}

// The save worker on its own: a revision replaced before its write starts is never written, and
// the files are written in the order they were last asked for.
TEST_F(SlowStorageTest, ARevisionReplacedBeforeItsWriteIsSkipped)
{
    SubtitleNames names;
    SetVideoNames(names, file("film.mp4"));
    names.SubtitlePath = FormattedSubtitlePath(names);
    QStringList reports;
    DocumentPair docs(names, [&](const QString& message) { reports << message; });
    const long syncsBefore = syncCalls();
    docs.formatted().replaceText(QStringLiteral("f1\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return syncCalls() > syncsBefore; }, 30000));  // f1 being written
    docs.plain().replaceText(QStringLiteral("p1\r\n"));                              // waits behind it...
    docs.formatted().replaceText(QStringLiteral("f2\r\n"));  // ...and the formatted file's next revision
    docs.plain().replaceText(QStringLiteral("p2\r\n"));      // replaces p1, now last in line
    docs.formatted().replaceText(QStringLiteral("f3\r\n"));  // replaces f2, last in line
    EXPECT_EQ(docs.filesBehind(), QStringList({names.SubtitlePath, PlainSubtitlePath(names)}));
    docs.waitForSaves();
    EXPECT_EQ(syncCalls() - syncsBefore, 3) << "f1, p2 and f3; f2 and p1 never";
    EXPECT_EQ(onDisk("film.srt"), QByteArray("f3\r\n"));
    EXPECT_EQ(onDisk("NoFormatfilm.srt"), QByteArray("p2\r\n"));
    EXPECT_LT(QFileInfo(file("NoFormatfilm.srt")).lastModified(), QFileInfo(file("film.srt")).lastModified());
    EXPECT_EQ(docs.filesBehind(), QStringList());
    EXPECT_EQ(reports, QStringList());
}

}  // namespace
