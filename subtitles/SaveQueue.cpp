#include "subtitles/SaveQueue.h"

#include <utility>

#include <algorithm>

#include "common/Errors.h"
#include "common/Log.h"
#include "subtitles/SubtitleFiles.h"

SaveQueue::SaveQueue(std::function<void()> drained)
    : m_drained(std::move(drained)), m_thread([this] { run(); })
{
}

SaveQueue::~SaveQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void SaveQueue::save(const QString& path, const QStringList& lines, quint64 revision, OnFailure onFailure)
{
    bool told = false;
    bool drained = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_running && m_running->path == path && m_running->revision == revision) {
            m_running->onFailure = std::max(m_running->onFailure, onFailure);
            return;
        }
        const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                          [&](const Job& job) { return job.path == path; });
        if (waiting != m_waiting.end()) {
            onFailure = std::max(waiting->onFailure, onFailure);
            if (waiting->revision == revision) {
                waiting->onFailure = onFailure;
                return;
            }
            m_waiting.erase(waiting);
        } else if (FileState& file = m_files[path]; file.written == revision && !file.failed) {
            return;
        } else if (onFailure == OnFailure::Report && file.droppedRevision == revision) {
            // One failure, one report, with the others of the same action: the change's write of this
            // revision failed a moment ago, and the next change writes again.
            m_failures.push_back({std::exchange(file.droppedFailure, QString()), onFailure});
            file.droppedRevision.reset();
            told = true;
        }
        if (!told) {
            // Last in line: at a change the formatted file, asked for first, is also written first.
            // The worker gets a list of its own, sharing only the lines: the document edits its list in
            // place, once it is the only owner, and a reference dropped on the worker's thread would
            // leave that edit unordered after the worker's reads of it.
            m_waiting.push_back({path, QStringList(lines.cbegin(), lines.cend()), revision, onFailure});
        }
        drained = drainedLocked();
    }
    if (!told)
        m_changed.notify_all();
    else if (drained && m_drained)
        m_drained();  // nothing is on its way to take the failure to the window
}

void SaveQueue::markWritten(const QString& path, quint64 revision)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_waiting, [&](const Job& job) { return job.path == path; });
    FileState& file = m_files[path];
    file.written = revision;
    file.failed = false;
}

void SaveQueue::backUpBeforeNextWrite(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    m_files[path].backUpFirst = true;
}

void SaveQueue::forget()
{
    const std::lock_guard lock(m_mutex);
    m_files.clear();
}

bool SaveQueue::behind(const QString& path) const
{
    const std::lock_guard lock(m_mutex);
    if (m_running && m_running->path == path)
        return true;
    if (std::any_of(m_waiting.begin(), m_waiting.end(), [&](const Job& job) { return job.path == path; }))
        return true;
    const auto file = m_files.find(path);
    return file != m_files.end() && file->second.failed;
}

void SaveQueue::waitUntilDrained() const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return drainedLocked(); });
}

bool SaveQueue::drained() const
{
    const std::lock_guard lock(m_mutex);
    return drainedLocked();
}

QStringList SaveQueue::takeFailures(OnFailure onFailure)
{
    const std::lock_guard lock(m_mutex);
    QStringList taken;
    std::erase_if(m_failures, [&](const FailedSave& failure) {
        if (failure.onFailure != onFailure)
            return false;
        taken << failure.message;
        return true;
    });
    return taken;
}

void SaveQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty())
            return;  // stopping, with nothing left to write
        m_running = std::move(m_waiting.front());
        m_waiting.pop_front();
        const QString path = m_running->path;
        const QStringList lines = std::move(m_running->lines);
        const bool backUpFirst = m_files[path].backUpFirst;
        lock.unlock();
        std::optional<QString> failure;
        try {
            if (backUpFirst)
                CopyToBackup(path);
            SaveSubtitleText(path, lines);
        } catch (const FileError& error) {
            failure = error.message();
        }
        lock.lock();
        FileState& file = m_files[path];
        if (failure) {
            file.failed = true;
            file.written.reset();
            if (m_running->onFailure != OnFailure::Drop) {
                m_failures.push_back({*failure, m_running->onFailure});
            } else {
                qCInfo(LogSubtitles).noquote()
                    << "dropped:" << *failure;  // off the screen, not out of the log
                file.droppedRevision = m_running->revision;
                file.droppedFailure = *failure;
            }
        } else {
            file.written = m_running->revision;
            file.failed = false;
            file.droppedRevision.reset();
            if (backUpFirst)
                file.backUpFirst = false;
        }
        m_running.reset();
        const bool drained = m_waiting.empty();
        m_changed.notify_all();
        if (drained && m_drained)
            m_drained();
    }
}
