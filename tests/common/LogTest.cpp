#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <thread>
#include <vector>

#include "support/QtPrint.h"

#include "common/Errors.h"
#include "common/Log.h"

namespace {

QStringList logLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

class LogTest : public ::testing::Test {
protected:
    void TearDown() override { StopLog(); }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state/Cuewright/cuewright.log"));
};

// Each message is one line with its time, level and subsystem; what a handler drops stays in the log.
TEST_F(LogTest, EachSubsystemWritesLinesOfItsOwn)
{
    StartLog(path);
    qCInfo(LogSubtitles) << "continued";
    qCWarning(LogPlayer).noquote() << "mpv ffmpeg: bad data\nsecond line";
    RunDropped(LogCapture(), [] { throw Failure(QStringLiteral(u"时间码无法识别")); });
    StopLog();
    qCWarning(LogApp) << "after the log stopped";

    const QStringList lines = logLines(path);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    const QRegularExpression entry(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\S* (\w+) ([\w.]+): (.*)$)"));
    const QStringList expected[] = {
        {"info", "cuewright.subtitles", "continued"},
        {"warning", "cuewright.player", "mpv ffmpeg: bad data"},
        {"info", "cuewright.capture", QStringLiteral(u"dropped: 时间码无法识别")},
    };
    for (int i = 0; i < 3; ++i) {
        const QRegularExpressionMatch match = entry.match(lines[i == 2 ? 3 : i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.capturedTexts().mid(1), expected[i]);
    }
    EXPECT_EQ(lines[2], QStringLiteral("  second line"));  // a message of several lines stays one entry
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

// Written from several threads at once past its size, the log keeps two files, each line whole, the
// newest messages in the current file.
TEST_F(LogTest, KeepsTwoFilesOfItsSizeWhateverTheThreads)
{
    constexpr qint64 Size = 4096;
    StartLog(path, Size);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                qCInfo(LogAudio).noquote()
                    << QStringLiteral("writer %1 message %2").arg(t).arg(i, 3, 10, QChar(u'0'));
        });
    for (std::thread& writer : writers)
        writer.join();
    qCInfo(LogApp) << "last";
    StopLog();

    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList({"cuewright.log", "cuewright.log.1"}));
    for (const QString& file : {path, path + QStringLiteral(".1")}) {
        EXPECT_LE(QFileInfo(file).size(), Size + 100) << file.toStdString();
        for (const QString& line : logLines(file))
            EXPECT_TRUE(line.contains(QRegularExpression(
                QStringLiteral(" cuewright\\.(audio: writer \\d message \\d{3}|app: last)$"))))
                << line.toStdString();
    }
    EXPECT_TRUE(logLines(path).last().endsWith(QStringLiteral("last")));
}

TEST_F(LogTest, LiesInTheUsersStateFolder)
{
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/somewhere/state");
    EXPECT_EQ(DefaultLogPath(), QStringLiteral("/somewhere/state/Cuewright/cuewright.log"));
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(DefaultLogPath(), QDir::homePath() + QStringLiteral("/.local/state/Cuewright/cuewright.log"));
    if (!before.isNull())
        qputenv("XDG_STATE_HOME", before);
}

// A log that cannot be written leaves the program as it was: the messages go where they went before.
TEST_F(LogTest, AFolderThatCannotBeMadeStopsNothing)
{
    QFile blocker(dir.filePath(QStringLiteral("state")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    StartLog(path);
    qCInfo(LogApp) << "still here";
    StopLog();
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
