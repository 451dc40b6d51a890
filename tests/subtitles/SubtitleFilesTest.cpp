#include <gtest/gtest.h>

#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "common/Errors.h"
#include "style/StylePrefix.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

namespace {

// A failed open marks the test as failed but does not stop it; the caller then gets empty bytes.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The bytes are sure to be in the file only after return, when the QFile destructor flushes and
// closes it. The ASSERT leaves just this helper, so a calling test runs on after a failure.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A video opened in a fresh temporary folder, with both documents wired to its subtitle files.
class SubtitleFilesTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from the enclosing function, which a constructor does not allow, hence
    // SetUp. SubtitlePath comes after SetVideoNames because it is derived from the names set
    // there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetVideoNames(names, dir.filePath(QStringLiteral("talk.mp4")));
        names.SubtitlePath = FormattedSubtitlePath(names);
        pair.setDefault();
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // The order of these members matters: docs is built from names and its callback fills reports,
    // so both come before it. The folder is declared first and so is removed last. SetUp fills
    // names only after docs exists, so docs must see later changes to names rather than work from
    // a copy.
    QTemporaryDir dir;
    SubtitleNames names;
    StylePair pair;
    QStringList reports;
    DocumentPair docs{names, [this](const QString& message) { reports << message; }};

    // What the file holds once the documents' saves have landed.
    QByteArray written(const QString& file)
    {
        docs.waitForSaves();
        return readBytes(file);
    }
};

TEST_F(SubtitleFilesTest, FirstCommitWritesBothFilesByteForByte)
{
    docs.AppendCueBlock(1, QStringLiteral("00:00:00,001"), QStringLiteral("00:00:02,500"),
                        QStringLiteral(u" 你好 world "), pair, false);
    EXPECT_EQ(written(path("NoFormattalk.srt")),
              QByteArray("1\r\n00:00:00,001 --> 00:00:02,500\r\n \xE4\xBD\xA0\xE5\xA5\xBD world \r\n\r\n"));
    EXPECT_EQ(written(path("talk.srt")),
              QByteArray("1\r\n00:00:00,001 --> 00:00:02,500\r\n"
                         "{\\fn\xE9\xBB\x91\xE4\xBD\x93\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b> "
                         "\xE4\xBD\xA0\xE5\xA5\xBD world </b>\r\n\r\n"));
    EXPECT_TRUE(reports.isEmpty());

    docs.AppendCueBlock(2, QStringLiteral("00:00:03,000"), QStringLiteral("00:00:04,000"),
                        QStringLiteral("b"), pair, true);
    EXPECT_TRUE(written(path("talk.srt")).endsWith("<b>b\r\n\r\n"));
    EXPECT_EQ(docs.plain().lineCount(), 8);
    EXPECT_EQ(docs.formatted().lineCount(), 8);
}

// The documents keep every line of a session: a line made with room to grow would hold close to
// twice its text for as long as the program runs.
TEST_F(SubtitleFilesTest, CommittedLinesHoldNoSpareRoom)
{
    for (const bool custom : {false, true}) {
        docs.AppendCueBlock(1, QStringLiteral("00:00:00,001"), QStringLiteral("00:00:02,500"),
                            QStringLiteral("a cue"), pair, custom);
        for (const SubtitleDocument* doc : {&docs.plain(), &docs.formatted()}) {
            // The capacity may be below the size, since Qt reports 0 for a string that points at
            // static literal data. Equality would therefore be too strict.
            for (const QString& line : doc->lines())
                EXPECT_LE(line.capacity(), line.size()) << line.toStdString();
        }
    }
}

TEST_F(SubtitleFilesTest, NothingIsWrittenWithoutAPathOrWhileLoading)
{
    {
        const DocumentPair::LoadingGuard loading(docs);
        docs.AppendCueBlock(1, QStringLiteral("00:00:00,001"), QStringLiteral("00:00:01,000"),
                            QStringLiteral("a"), pair, false);
        docs.waitForSaves();
        EXPECT_FALSE(QFile::exists(path("talk.srt")));
        EXPECT_FALSE(QFile::exists(path("NoFormattalk.srt")));
    }

    names.SubtitlePath.clear();
    docs.plain().replaceText(QStringLiteral("x"));
    docs.formatted().replaceText(QStringLiteral("x"));
    docs.SaveFormattedFile();
    docs.SavePlainFile();
    docs.waitForSaves();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(reports.isEmpty());
}

// The hold on saves ends with the outermost guard, and a throw from inside ends it too.
TEST_F(SubtitleFilesTest, SavesResumeWhenTheLoadingGuardsEnd)
{
    try {
        const DocumentPair::LoadingGuard outer(docs);
        {
            const DocumentPair::LoadingGuard inner(docs);
        }
        docs.AppendCueBlock(1, QStringLiteral("00:00:00,001"), QStringLiteral("00:00:01,000"),
                            QStringLiteral("a"), pair, false);
        EXPECT_TRUE(docs.LoadingExisting());
        docs.waitForSaves();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
        throw FileError(path("talk.srt"), QStringLiteral("read failed"));
    } catch (const FileError&) {
    }
    EXPECT_FALSE(docs.LoadingExisting());
    docs.AppendCueBlock(2, QStringLiteral("00:00:02,000"), QStringLiteral("00:00:03,000"),
                        QStringLiteral("b"), pair, false);
    EXPECT_EQ(written(path("talk.srt")), docs.formatted().text().toUtf8());
    EXPECT_EQ(written(path("NoFormattalk.srt")), docs.plain().text().toUtf8());
}

TEST_F(SubtitleFilesTest, PlainEditSyncRunsBeforeThePlainSave)
{
    QStringList order;
    docs.setPlainEditSync([&] {
        order << QStringLiteral("sync");
        EXPECT_FALSE(QFile::exists(path("NoFormattalk.srt")));
    });
    docs.plain().replaceText(QStringLiteral("1\r\n"));
    EXPECT_EQ(order, QStringList{"sync"});
    docs.waitForSaves();
    EXPECT_TRUE(QFile::exists(path("NoFormattalk.srt")));
}

TEST_F(SubtitleFilesTest, FailedSaveKeepsTheOldFileAndNamesIt)
{
    docs.AppendCueBlock(1, QStringLiteral("00:00:00,001"), QStringLiteral("00:00:01,000"),
                        QStringLiteral("a"), pair, false);
    const QByteArray oldPlain = written(path("NoFormattalk.srt"));

    // Root ignores permission bits, so the failure comes from the file system's layout:
    // the folder is gone, so no temporary file can be made beside the target.
    SubtitleNames gone = names;
    SetVideoNames(gone, dir.filePath(QStringLiteral("missing/talk.mp4")));
    gone.SubtitlePath = FormattedSubtitlePath(gone);
    DocumentPair elsewhere(gone, [this](const QString& message) { reports << message; });
    elsewhere.plain().appendLines({"1"});
    elsewhere.waitForSaves();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(PlainSubtitlePath(gone))) << reports[0].toStdString();
    // A change's own save of the formatted file drops its failure; the save asked for reports it.
    elsewhere.formatted().appendLines({"1"});
    elsewhere.waitForSaves();
    ASSERT_EQ(reports.size(), 1);
    elsewhere.SaveFormattedFile();
    elsewhere.waitForSaves();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[1].contains(gone.SubtitlePath)) << reports[1].toStdString();
    EXPECT_GT(reports[1].size(), gone.SubtitlePath.size() + 10) << "the reason is given";
    EXPECT_EQ(elsewhere.filesBehind(), QStringList({gone.SubtitlePath, PlainSubtitlePath(gone)}));

    // A folder where the plain file should be: the rename cannot replace it.
    QFile::remove(path("NoFormattalk.srt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("NoFormattalk.srt")));
    reports.clear();
    docs.AppendCueBlock(2, QStringLiteral("00:00:02,000"), QStringLiteral("00:00:03,000"),
                        QStringLiteral("b"), pair, false);
    docs.waitForSaves();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(path("NoFormattalk.srt")));
    EXPECT_TRUE(QFileInfo(path("NoFormattalk.srt")).isDir());
    // The formatted file was saved all the same, and no temporary file is left behind.
    EXPECT_TRUE(written(path("talk.srt")).contains("\r\n2\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"talk.srt"});
    EXPECT_FALSE(oldPlain.isEmpty());
}

TEST(SubtitleNames, DerivedFromTheVideoName)
{
    struct Case {
        const char* video;
        const char* base;
    };
    // Only the last extension is cut, so "a.mp4.b.mp4" gives "a.mp4.b", and a name without a dot
    // stays whole. VideoFolder keeps its final slash, which lets a file name follow directly.
    for (const Case& c : {Case{"/clips/talk.mp4", "talk"}, Case{"/clips/talk.final.mp4", "talk.final"},
                          Case{"/clips/a.mp4.b.mp4", "a.mp4.b"}, Case{"/clips/talk", "talk"},
                          Case{"/clips/字幕 片.mkv", "字幕 片"}}) {
        SubtitleNames names;
        SetVideoNames(names, QString::fromUtf8(c.video));
        const QString base = QString::fromUtf8(c.base);
        EXPECT_EQ(names.VideoBaseName, base);
        EXPECT_EQ(names.VideoFolder, QStringLiteral("/clips/"));
        EXPECT_EQ(names.SubtitleFileName, base + ".srt");
        EXPECT_EQ(FormattedSubtitlePath(names), "/clips/" + base + ".srt");
        EXPECT_EQ(PlainSubtitlePath(names), "/clips/NoFormat" + base + ".srt");
        EXPECT_EQ(BackupPath(PlainSubtitlePath(names)), "/clips/NoFormat" + base + ".srt.bak");
    }
    // In the root folder the slash is both the whole folder and its ending, and must not be
    // doubled or lost.
    SubtitleNames root;
    SetVideoNames(root, QStringLiteral("/talk.mp4"));
    EXPECT_EQ(root.VideoFolder, QStringLiteral("/"));
}

TEST_F(SubtitleFilesTest, RotateBackupsWhenOnlyTheFormattedFileExists)
{
    writeBytes(path("talk.srt"), "new formatted");
    writeBytes(path("talk.srt.bak"), "old formatted");
    writeBytes(path("NoFormattalk.srt.bak"), "old plain");
    RotateBackups(names);
    EXPECT_EQ(written(path("talk.srt.bak")), QByteArray("new formatted"));
    EXPECT_FALSE(QFile::exists(path("talk.srt")));
    EXPECT_FALSE(QFile::exists(path("NoFormattalk.srt")));
    EXPECT_EQ(written(path("NoFormattalk.srt.bak")), QByteArray("old plain"));
    const QStringList aged = QDir(dir.path()).entryList({"talk.srt.*.bak"}, QDir::Files);
    ASSERT_EQ(aged.size(), 1);
    EXPECT_EQ(written(path(aged[0].toUtf8())), QByteArray("old formatted"));
}

// Folders are not subtitle files: none is moved, and a file whose backup name a folder
// holds goes aside under an aged name.
TEST_F(SubtitleFilesTest, RotateBackupsMovesOnlyFiles)
{
    QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir("talk.srt"));
    writeBytes(path("NoFormattalk.srt"), "plain");
    ASSERT_TRUE(folder.mkdir("NoFormattalk.srt.bak"));
    RotateBackups(names);
    EXPECT_TRUE(QFileInfo(path("talk.srt")).isDir());
    EXPECT_FALSE(QFile::exists(path("talk.srt.bak")));
    EXPECT_TRUE(QFileInfo(path("NoFormattalk.srt.bak")).isDir());
    EXPECT_FALSE(QFile::exists(path("NoFormattalk.srt")));
    const QStringList aged = folder.entryList({"NoFormattalk.srt.*.bak"}, QDir::Files);
    ASSERT_EQ(aged.size(), 1);
    EXPECT_EQ(written(path(aged[0].toUtf8())), QByteArray("plain"));
}

TEST_F(SubtitleFilesTest, LoadsLeniently)
{
    const QString expected = QStringLiteral(u"1\r\n00:00:01,000 --> 00:00:02,000\r\n你好\r\n\r\n");
    QStringEncoder gb18030("GB18030");
    ASSERT_TRUE(gb18030.isValid());
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray utf8 = expected.toUtf8();
    const Case cases[] = {
        {"CR LF", utf8},
        {"LF", QByteArray(utf8).replace("\r\n", "\n")},
        {"BOM", "\xEF\xBB\xBF" + utf8},
        {"GB18030", gb18030(expected)},
    };
    for (const Case& c : cases) {
        docs.waitForSaves();  // the load is a change, saved in its turn
        writeBytes(names.SubtitlePath, c.bytes);
        docs.LoadFormattedFile();
        EXPECT_EQ(docs.formatted().text(), expected) << c.name;
    }
    docs.waitForSaves();
    writeBytes(names.SubtitlePath, "1\r\nlast line without a break");
    docs.LoadFormattedFile();
    EXPECT_EQ(docs.formatted().lines(), QStringList({"1", "last line without a break"}));

    docs.waitForSaves();
    QFile::remove(names.SubtitlePath);
    EXPECT_THROW(docs.LoadFormattedFile(), FileError);
}

}  // namespace

namespace {

TEST_F(SubtitleFilesTest, UnchangedDocumentIsNotWrittenAgain)
{
    docs.AppendCueBlock(1, QStringLiteral("00:00:00,001"), QStringLiteral("00:00:01,000"),
                        QStringLiteral("a"), pair, false);
    // Replace the file behind the document's back: a save of the unchanged document leaves it be...
    docs.waitForSaves();
    writeBytes(names.SubtitlePath, "marker");
    docs.SaveFormattedFile();
    EXPECT_EQ(written(names.SubtitlePath), QByteArray("marker"));
    // ...and the next change writes the whole document again.
    docs.formatted().setLine(2, QStringLiteral("b"));
    EXPECT_TRUE(written(names.SubtitlePath).contains("\r\nb\r\n"));
    // Emptying counts as a change of content, even though it saves nothing by itself.
    docs.clear();
    docs.SaveFormattedFile();
    EXPECT_EQ(written(names.SubtitlePath), QByteArray());
}

TEST_F(SubtitleFilesTest, LongTextIsWrittenWhole)
{
    // Longer than one encoding piece, with characters of every width around the piece borders.
    QString text;
    while (text.size() < 50000)
        text += QStringLiteral(u"行 a😀 汉字\r\n");
    docs.formatted().replaceText(text);
    EXPECT_EQ(written(names.SubtitlePath), text.toUtf8());
}

}  // namespace
