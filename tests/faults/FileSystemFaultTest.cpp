#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <memory>

#include "CaptureRig.h"
#include "Mounts.h"
#include "SrtChecker.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"

namespace {

// Capture sessions on the fake player whose subtitle folder fails under them in the ways a
// real disk does. After each fault: the failed save is reported naming the file and why,
// the files on disk are the last complete ones, the documents keep every cue, and the next
// commit after the cause is gone writes everything.
class FileSystemFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = root.filePath(QStringLiteral("film"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Mounts made from here on vanish with the test process, however it ends. Without the
        // privilege this fails, and so do the mounts, whose tests then skip.
        EnterPrivateMountNamespace();
    }

    void startSession()
    {
        rig = std::make_unique<CaptureRig>(player, QDir(folder).filePath(QStringLiteral("film.mp4")));
        // The parser starts after the mounts, so it sees the folder as the session does.
        parser = std::make_unique<SrtChecker>();
        ASSERT_EQ(parser->startError(), QString());
    }

    // F9 and F10 on the fake player's clock, then the text and Enter.
    void captureCue()
    {
        ++cues;
        const double at = cues * 3.0;
        setPosition(at);
        rig->markStart();
        setPosition(at + 1.5);
        rig->markEnd();
        rig->typeAndCommit(cueText(cues));
    }

    QString cueText(int n) const { return QStringLiteral(u"第%1句 cue %1").arg(n) + longText; }

    void setPosition(double seconds)
    {
        player.position = seconds;
        const int whole = int(seconds);
        player.positionString =
            QStringLiteral("%1:%2").arg(whole / 60, 2, 10, QChar(u'0')).arg(whole % 60, 2, 10, QChar(u'0'));
    }

    // Both documents hold every cue captured so far, whatever became of the files.
    void expectDocumentsHoldEveryCue() const
    {
        ASSERT_EQ(rig->docs.plain().lineCount(), 4 * cues);
        ASSERT_EQ(rig->docs.formatted().lineCount(), 4 * cues);
        for (int n = 1; n <= cues; ++n) {
            EXPECT_EQ(rig->docs.plain().lines()[4 * n - 2], cueText(n));
            EXPECT_TRUE(rig->docs.formatted().lines()[4 * n - 2].contains(cueText(n)));
        }
    }

    // Both files hold exactly the documents, and an independent parser reads every cue.
    void expectFilesHoldEverything()
    {
        expectDocumentsHoldEveryCue();
        EXPECT_EQ(rig->written(rig->plainPath()), rig->docs.plain().text().toUtf8());
        EXPECT_EQ(rig->written(rig->formattedPath()), rig->docs.formatted().text().toUtf8());
        for (const QString& path : {rig->plainPath(), rig->formattedPath()}) {
            QString error;
            EXPECT_EQ(parser->count(path, &error), cues) << path.toStdString() << ": " << error.toStdString();
        }
    }

    // Since `from`, exactly one report for each path, each naming why: `reason` where the
    // system's own words are known, else some text after the path.
    void expectReported(qsizetype from, const QStringList& paths, const QString& reason = {})
    {
        const QStringList fresh = rig->settledReports().mid(from);
        EXPECT_EQ(fresh.size(), paths.size()) << testing::PrintToString(fresh);
        for (const QString& path : paths) {
            const QStringList naming = fresh.filter(path);
            ASSERT_EQ(naming.size(), 1) << path.toStdString() << " in " << testing::PrintToString(fresh);
            if (!reason.isEmpty()) {
                EXPECT_TRUE(naming[0].contains(reason)) << naming[0].toStdString();
            }
            const QString after = naming[0].mid(naming[0].indexOf(path) + path.size());
            EXPECT_GE(after.size(), 5) << "no reason given: " << naming[0].toStdString();
        }
    }

    // The files in the folder other than the two subtitle files and `also`: a failed save
    // must not leave its temporary file behind, least of all on a full disk.
    QStringList strayFiles(const QStringList& also = {}) const
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : QStringList{"film.srt", "NoFormatfilm.srt"} + also)
            names.removeAll(name);
        return names;
    }

    static QString reasonOf(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

    QTemporaryDir root;
    QString folder;
    MountGuard mount;  // goes before the folder it is mounted on
    FakePlayer player;
    std::unique_ptr<CaptureRig> rig;
    std::unique_ptr<SrtChecker> parser;
    int cues = 0;
    QString longText;  // added to every cue's text, to make big files
};

#define SKIP_UNLESS_MOUNTED(result)                                                                    \
    do {                                                                                               \
        const MountResult mounted_ = (result);                                                         \
        if (mounted_.notPermitted())                                                                   \
            GTEST_SKIP() << "mounting needs root or CAP_SYS_ADMIN: " << mounted_.reason.toStdString(); \
        ASSERT_TRUE(mounted_.ok()) << mounted_.reason.toStdString();                                   \
    } while (false)

// Writes until the file system refuses (big pieces, then single bytes into the last page),
// then gives back `spare` bytes. Returns the errno that stopped the writes.
int fillUp(const QString& path, off_t spare = 0)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return errno;
    int error = 0;
    const QByteArray chunk(64 * 1024, 'x');
    for (qsizetype size : {chunk.size(), qsizetype(1)}) {
        while (::write(fd, chunk.constData(), size_t(size)) > 0) {
        }
        error = errno;
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (spare > 0 && ::ftruncate(fd, size - spare) != 0)
        error = errno;
    ::close(fd);
    return error;
}

TEST_F(FileSystemFaultTest, FullDiskKeepsThePreviousFilesAndTheNextChangeWritesEverything)
{
    SKIP_UNLESS_MOUNTED(mount.mountTmpfs(folder, 256));
    startSession();
    captureCue();
    captureCue();
    captureCue();
    ASSERT_EQ(rig->settledReports(), QStringList());
    expectFilesHoldEverything();
    const QByteArray plainBefore = rig->written(rig->plainPath());
    const QByteArray formattedBefore = rig->written(rig->formattedPath());

    const QString filler = QDir(folder).filePath(QStringLiteral("filler.bin"));
    ASSERT_EQ(fillUp(filler), ENOSPC);
    for (int full = 0; full < 2; ++full) {
        const qsizetype from = rig->reports.size();
        captureCue();
        expectReported(from, {rig->plainPath(), rig->formattedPath()}, reasonOf(ENOSPC));
        EXPECT_EQ(rig->written(rig->plainPath()), plainBefore);
        EXPECT_EQ(rig->written(rig->formattedPath()), formattedBefore);
        EXPECT_EQ(strayFiles({"filler.bin"}), QStringList());
        expectDocumentsHoldEveryCue();
    }

    ASSERT_TRUE(QFile::remove(filler));
    const qsizetype from = rig->reports.size();
    captureCue();
    EXPECT_EQ(rig->settledReports().mid(from), QStringList());
    expectFilesHoldEverything();
}

// A file bigger than the space left: the save fails part-way through writing it.
TEST_F(FileSystemFaultTest, DiskFillingUpMidFileKeepsThePreviousFiles)
{
    SKIP_UNLESS_MOUNTED(mount.mountTmpfs(folder, 512));
    startSession();
    longText = QString(200, u'长');
    for (int n = 0; n < 40; ++n)
        captureCue();
    ASSERT_EQ(rig->settledReports(), QStringList());
    const QByteArray plainBefore = rig->written(rig->plainPath());
    const QByteArray formattedBefore = rig->written(rig->formattedPath());
    ASSERT_GT(plainBefore.size(), 16 * 1024);

    const QString filler = QDir(folder).filePath(QStringLiteral("filler.bin"));
    ASSERT_EQ(fillUp(filler, 8 * 1024), ENOSPC);
    const qsizetype from = rig->reports.size();
    captureCue();
    expectReported(from, {rig->plainPath(), rig->formattedPath()}, reasonOf(ENOSPC));
    EXPECT_EQ(rig->written(rig->plainPath()), plainBefore);
    EXPECT_EQ(rig->written(rig->formattedPath()), formattedBefore);
    EXPECT_EQ(strayFiles({"filler.bin"}), QStringList());
    expectDocumentsHoldEveryCue();

    ASSERT_TRUE(QFile::remove(filler));
    const qsizetype after = rig->reports.size();
    captureCue();
    EXPECT_EQ(rig->settledReports().mid(after), QStringList());
    expectFilesHoldEverything();
}

TEST_F(FileSystemFaultTest, FolderWhereASubtitleFileShouldBe)
{
    startSession();
    captureCue();
    for (const QString& blocked : {rig->formattedPath(), rig->plainPath()}) {
        SCOPED_TRACE(blocked.toStdString());
        const QString other = blocked == rig->plainPath() ? rig->formattedPath() : rig->plainPath();
        rig->docs.waitForSaves();  // the file is there before it is taken away
        ASSERT_TRUE(QFile::remove(blocked));
        ASSERT_TRUE(QDir().mkdir(blocked));

        const qsizetype from = rig->reports.size();
        captureCue();
        expectReported(from, {blocked});
        EXPECT_TRUE(QFileInfo(blocked).isDir());
        // The other file takes the cue all the same.
        const bool otherIsPlain = other == rig->plainPath();
        EXPECT_EQ(rig->written(other),
                  (otherIsPlain ? rig->docs.plain() : rig->docs.formatted()).text().toUtf8());
        EXPECT_EQ(strayFiles(), QStringList());
        expectDocumentsHoldEveryCue();

        ASSERT_TRUE(QDir().rmdir(blocked));
        const qsizetype after = rig->reports.size();
        captureCue();
        EXPECT_EQ(rig->settledReports().mid(after), QStringList());
        expectFilesHoldEverything();
    }
}

TEST_F(FileSystemFaultTest, VanishedFolderIsReportedAndCaptureGoesOnWhenItIsBack)
{
    startSession();
    captureCue();
    captureCue();
    rig->docs.waitForSaves();  // both cues are in the files the folder takes away
    const QString away = root.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().rename(folder, away));

    for (int gone = 0; gone < 2; ++gone) {
        const qsizetype from = rig->reports.size();
        captureCue();
        expectReported(from, {rig->plainPath(), rig->formattedPath()}, reasonOf(ENOENT));
        EXPECT_FALSE(QFileInfo::exists(folder)) << "a failed save must not make the folder";
        expectDocumentsHoldEveryCue();
    }
    // The moved folder still holds the last complete files.
    QString error;
    EXPECT_EQ(parser->count(QDir(away).filePath(QStringLiteral("film.srt")), &error), 2)
        << error.toStdString();

    ASSERT_TRUE(QDir().mkdir(folder));
    const qsizetype from = rig->reports.size();
    captureCue();
    EXPECT_EQ(rig->settledReports().mid(from), QStringList());
    expectFilesHoldEverything();
}

TEST_F(FileSystemFaultTest, ReadOnlyFileSystemIsReportedAndCaptureGoesOnOnceWritable)
{
    // Permission bits do not stop root, so the folder is a read-only view of another one.
    const QString store = root.filePath(QStringLiteral("store"));
    ASSERT_TRUE(QDir().mkpath(store));
    SKIP_UNLESS_MOUNTED(mount.bind(store, folder));
    startSession();
    captureCue();
    captureCue();
    const QByteArray plainBefore = rig->written(rig->plainPath());
    const QByteArray formattedBefore = rig->written(rig->formattedPath());
    ASSERT_FALSE(plainBefore.isEmpty());

    SKIP_UNLESS_MOUNTED(mount.remount(true));
    for (int readOnly = 0; readOnly < 2; ++readOnly) {
        const qsizetype from = rig->reports.size();
        captureCue();
        // Qt words it itself ("Existing file ... is not writable").
        expectReported(from, {rig->plainPath(), rig->formattedPath()});
        EXPECT_EQ(rig->written(rig->plainPath()), plainBefore);
        EXPECT_EQ(rig->written(rig->formattedPath()), formattedBefore);
        expectDocumentsHoldEveryCue();
    }

    ASSERT_TRUE(mount.remount(false).ok());
    const qsizetype from = rig->reports.size();
    captureCue();
    EXPECT_EQ(rig->settledReports().mid(from), QStringList());
    expectFilesHoldEverything();
    // What the view wrote is in the folder behind it.
    EXPECT_EQ(ReadFileBytes(QDir(store).filePath(QStringLiteral("film.srt"))),
              rig->docs.formatted().text().toUtf8());
}

}  // namespace
