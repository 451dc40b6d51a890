#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <iostream>
#include <vector>

#include "LoopCues.h"
#include "SrtChecker.h"
#include "subtitles/SubtitleNames.h"
#include "support/QtPrint.h"

namespace {

constexpr int Runs = 200;
// Kills land up to this long after the loop is ready: short runs keep the test quick while
// the files still grow to a few thousand cues, so later saves take a while to write.
constexpr int MaxKillDelayUs = 30000;
// Only bounds a hang.
constexpr int Deadline = 30000;

// What both files must hold after any number of loop cues, built by the same commits
// without writing any file.
class LoopFiles {
public:
    LoopFiles()
    {
        m_pair.setDefault();
        m_plainEnds.push_back(0);
        m_formattedEnds.push_back(0);
    }

    QByteArray plain(int cues) { return grow(cues), m_plain.left(m_plainEnds[cues]); }
    QByteArray formatted(int cues) { return grow(cues), m_formatted.left(m_formattedEnds[cues]); }

private:
    static void appendBlock(QByteArray& bytes, const QStringList& lines)
    {
        for (const QString& line : lines.mid(lines.size() - 4))
            bytes += line.toUtf8() + "\r\n";
    }

    void grow(int cues)
    {
        while (int(m_plainEnds.size()) <= cues) {
            AppendLoopCue(m_docs, int(m_plainEnds.size()), m_pair);
            appendBlock(m_plain, m_docs.plain().lines());
            appendBlock(m_formatted, m_docs.formatted().lines());
            m_plainEnds.push_back(m_plain.size());
            m_formattedEnds.push_back(m_formatted.size());
        }
    }

    SubtitleNames m_names;
    StylePair m_pair;
    DocumentPair m_docs{m_names, [](const QString&) {}};
    const DocumentPair::LoadingGuard m_loading{m_docs};  // no file is written
    QByteArray m_plain, m_formatted;
    std::vector<qsizetype> m_plainEnds, m_formattedEnds;
};

bool waitForReady(QProcess& loop)
{
    while (!loop.canReadLine()) {
        if (!loop.waitForReadyRead(Deadline))
            return false;
    }
    return loop.readLine() == "ready\n";
}

// The number of the last cue whose commit had returned, from the loop's complete lines.
int lastCommitted(const QByteArray& output, int before)
{
    QList<QByteArray> lines = output.split('\n');
    lines.removeLast();  // empty, or a line the kill cut short
    int last = before;
    for (const QByteArray& line : lines) {
        bool ok = false;
        const int n = line.toInt(&ok);
        if (ok)
            last = n;
    }
    return last;
}

struct FileCheck {
    const char* name;
    QString path;
    QByteArray (LoopFiles::*expected)(int);
};

}  // namespace

TEST(KilledWhileSaving, BothFilesStayCompleteAndHoldEveryCommittedCue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SrtChecker parser;
    ASSERT_EQ(parser.startError(), QString());
    LoopFiles expected;
    const FileCheck files[] = {
        {"plain", dir.filePath(QStringLiteral("NoFormatclip.srt")), &LoopFiles::plain},
        {"formatted", dir.filePath(QStringLiteral("clip.srt")), &LoopFiles::formatted},
    };

    const quint32 seed = QRandomGenerator::system()->generate();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    QRandomGenerator random(seed);

    int onDisk = 0;      // cues both files held after the previous kill
    int filesApart = 0;  // kills that came between the plain and the formatted save
    int leftovers = 0;   // kills that left a save's temporary file behind
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run << ", started with " << onDisk << " cues on disk");
        QProcess loop;
        loop.start(QStringLiteral(CUEWRIGHT_SAVE_LOOP), {dir.path(), QString::number(onDisk)});
        ASSERT_TRUE(loop.waitForStarted(Deadline)) << loop.errorString().toStdString();
        ASSERT_TRUE(waitForReady(loop)) << loop.readAllStandardError().toStdString();
        QThread::usleep(random.bounded(MaxKillDelayUs));
        ASSERT_EQ(::kill(pid_t(loop.processId()), SIGKILL), 0);
        ASSERT_TRUE(loop.waitForFinished(Deadline));
        ASSERT_EQ(loop.exitStatus(), QProcess::CrashExit)
            << "the loop ended on its own: " << loop.readAllStandardError().toStdString();
        const int committed = lastCommitted(loop.readAllStandardOutput(), onDisk);

        int counts[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const FileCheck& file = files[i];
            SCOPED_TRACE(file.name);
            if (!QFile::exists(file.path)) {
                ASSERT_EQ(committed, 0) << "a committed cue's file is missing";
                continue;
            }
            const QByteArray bytes = ReadFileBytes(file.path);
            ASSERT_TRUE(EndsAsCompleteDocument(bytes)) << "ends with " << bytes.right(40).toStdString();
            QString error;
            counts[i] = parser.count(file.path, &error);
            ASSERT_GE(counts[i], 0) << error.toStdString();
            ASSERT_GE(counts[i], committed) << "a committed cue was lost";
            // At most the cue whose commit was under way when the kill came.
            ASSERT_LE(counts[i], committed + 1);
            ASSERT_EQ(bytes, (expected.*file.expected)(counts[i]));
        }
        filesApart += counts[0] != counts[1];
        onDisk = std::min(counts[0], counts[1]);
        // Nothing can remove a killed save's temporary file; count it and clear it away.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (name != QLatin1String("clip.srt") && name != QLatin1String("NoFormatclip.srt"))
                leftovers += QFile::remove(dir.filePath(name));
        }
    }
    std::cout << "after " << Runs << " kills: " << onDisk << " cues on disk; " << filesApart
              << " kills fell between the two files' saves, " << leftovers << " left a temporary file\n";
    EXPECT_GT(onDisk, 0) << "no commit ever completed, so no kill fell during a save";
}
