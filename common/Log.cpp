/*
 * Copies Qt's messages into a size-limited log file and still passes them to the handler installed
 * before. StartLog opens the file and installs writeMessage, which formats, writes and flushes
 * each message under a lock, then rotates a full file; StopLog puts the earlier handler back. One
 * shared LogFile holds the file, its limit and that handler.
 */
#include "common/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(LogApp, "cuewright.app", QtInfoMsg)
Q_LOGGING_CATEGORY(LogCapture, "cuewright.capture", QtInfoMsg)
Q_LOGGING_CATEGORY(LogSubtitles, "cuewright.subtitles", QtInfoMsg)
Q_LOGGING_CATEGORY(LogStyle, "cuewright.style", QtInfoMsg)
Q_LOGGING_CATEGORY(LogPlayer, "cuewright.player", QtInfoMsg)
Q_LOGGING_CATEGORY(LogAudio, "cuewright.audio", QtInfoMsg)
Q_LOGGING_CATEGORY(LogHotKeys, "cuewright.hotkeys", QtInfoMsg)

namespace {

// Messages come from every thread (the audio analysis has its own): one writer at a time.
struct LogFile {
    QMutex lock;
    QFile file;
    qint64 maxBytes = 0;
    QtMessageHandler before = nullptr;
};

LogFile& logFile()
{
    static LogFile log;
    return log;
}

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

// Where the file has reached its size: it becomes the older of the two, and a new one starts.
void rotate(LogFile& log)
{
    // Checked after a write, so the last line can carry the file past the limit: at a limit of
    // 1000, a 990-byte file takes a 40-byte line and is moved away at 1030.
    if (log.file.size() < log.maxBytes)
        return;
    const QString path = log.file.fileName();
    log.file.close();
    // QFile::rename does not overwrite, so the older file has to go first.
    QFile::remove(path + QStringLiteral(".1"));
    QFile::rename(path, path + QStringLiteral(".1"));
    log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogFile& log = logFile();
    {
        const QMutexLocker locked(&log.lock);
        if (log.file.isOpen()) {
            QString line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' +
                           QLatin1String(levelName(type)) + u' ' +
                           QLatin1String(context.category ? context.category : "default") +
                           QStringLiteral(": ") + message;
            line.replace(u'\n', QStringLiteral("\n  "));  // a message of several lines stays one entry
            log.file.write(line.toUtf8() + '\n');
            // Flushed for each message, so a crash or the abort after a fatal one does not lose
            // lines still in QFile's buffer.
            log.file.flush();
            rotate(log);
        }
    }
    if (log.before)
        log.before(type, context, message);
}

}  // namespace

QString StateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    return (state.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/state") : state) +
           QStringLiteral("/Cuewright");
}

QString DefaultLogPath()
{
    return StateFolder() + QStringLiteral("/cuewright.log");
}

void StartLog(const QString& path, qint64 maxBytes)
{
    // A second start must first take writeMessage out; otherwise it would be saved as its own
    // earlier handler and call itself without end.
    StopLog();
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QFile::setPermissions(info.absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    LogFile& log = logFile();
    {
        const QMutexLocker locked(&log.lock);
        log.maxBytes = maxBytes;
        log.file.setFileName(path);
        if (!log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            // writeMessage is not installed yet, so this message does not come back for the lock
            // held here.
            qCWarning(LogApp).noquote() << "cannot write the log" << path << ":" << log.file.errorString();
            return;
        }
        log.file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A file that an earlier run left at its limit is moved away before the first new line.
        rotate(log);
    }
    log.before = qInstallMessageHandler(writeMessage);
}

void StopLog()
{
    LogFile& log = logFile();
    // Nothing to undo when no log was started, as on the first StartLog.
    if (log.before || log.file.isOpen()) {
        qInstallMessageHandler(log.before);
        const QMutexLocker locked(&log.lock);
        log.file.close();
        log.before = nullptr;
    }
}
