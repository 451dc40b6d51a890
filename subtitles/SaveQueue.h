#pragma once

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Writes subtitle files on a thread of its own, so a slow disk never holds up the window. Each file
// has at most one write waiting: a newer revision replaces the one not yet started, which is then
// never written. Writes run in the order they were last asked for, each atomic and synced.
class SaveQueue {
public:
    // What becomes of a write's failure: dropped, reported, or kept for the one who asked. Where two
    // asks for one write meet, the later in this order wins.
    enum class OnFailure { Drop, Report, Return };

    // `drained` runs on the writing thread each time the last waiting write has finished.
    explicit SaveQueue(std::function<void()> drained);
    // Finishes every waiting write first.
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // Asks for the lines to be written to the path unless that revision is already there or on its way;
    // one on its way takes the later of the two OnFailure.
    void save(const QString& path, const QStringList& lines, quint64 revision, OnFailure onFailure);
    // The file already holds that revision: nothing waiting for it is written.
    void markWritten(const QString& path, quint64 revision);
    // Before the next write over it, the file is copied to its backup.
    void backUpBeforeNextWrite(const QString& path);
    // Forgets what every file holds and every backup asked for: the next write of each goes to disk
    // whatever its revision.
    void forget();

    // Whether the path has a write waiting or running, or its last write failed.
    bool behind(const QString& path) const;
    // Returns once no write is waiting or running.
    void waitUntilDrained() const;
    // Whether no write is waiting or running now.
    bool drained() const;
    // The failures kept with that OnFailure since they were last taken, in the order they happened.
    QStringList takeFailures(OnFailure onFailure);

private:
    struct FailedSave {
        QString message;
        OnFailure onFailure;
    };
    struct Job {
        QString path;
        QStringList lines;
        quint64 revision = 0;
        OnFailure onFailure = OnFailure::Drop;
    };
    struct FileState {
        std::optional<quint64> written;  // the revision the file holds
        bool failed = false;
        bool backUpFirst = false;
        // The revision whose write just failed with its failure dropped, and why: a report asked for the
        // same revision afterwards tells that failure rather than writing again at once.
        std::optional<quint64> droppedRevision;
        QString droppedFailure;
    };
    void run();
    bool drainedLocked() const { return m_waiting.empty() && !m_running; }

    std::function<void()> m_drained;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Job> m_waiting;
    std::optional<Job> m_running;
    std::map<QString, FileState> m_files;
    std::vector<FailedSave> m_failures;
    bool m_stopping = false;
    std::thread m_thread;
};
