#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>

#include "support/QtPrint.h"

#include "subtitles/SaveQueue.h"

namespace {

// A change's write whose failure was dropped, then the commit's report for the same revision: the window
// is told that failure once, and only a later ask writes again. On two busy cores the change's write can
// fail before the commit asks, and a second write then made a second box for one action.
TEST(SaveQueue, AReportForARevisionWhoseWriteFailedTellsThatFailureOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("talk.srt"));
    ASSERT_TRUE(QDir().mkdir(path));  // a folder where the file belongs: every write fails
    std::atomic<int> drained = 0;
    SaveQueue queue([&] { ++drained; });

    queue.save(path, {QStringLiteral("a")}, 1, SaveQueue::OnFailure::Drop);
    queue.waitUntilDrained();
    EXPECT_EQ(queue.takeFailures(SaveQueue::OnFailure::Report), QStringList());
    const int drainedBefore = drained;

    // Told at once, with no write of its own to wait for.
    queue.save(path, {QStringLiteral("a")}, 1, SaveQueue::OnFailure::Report);
    const QStringList told = queue.takeFailures(SaveQueue::OnFailure::Report);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(path)) << told.first().toStdString();
    EXPECT_GT(drained, drainedBefore) << "the window is told there is a failure to take";
    EXPECT_TRUE(queue.behind(path));

    // Asked again, the revision is written again, and its failure told again.
    queue.save(path, {QStringLiteral("a")}, 1, SaveQueue::OnFailure::Report);
    queue.waitUntilDrained();
    EXPECT_EQ(queue.takeFailures(SaveQueue::OnFailure::Report).size(), 1);
}

}  // namespace
