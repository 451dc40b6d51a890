#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QWidget>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/Log.h"

namespace {

// A folder that belongs to the user alone, so that whatever is in it was put there by the user's own
// programs: the runtime folder where it is the user's (owned, no access for others, writable); elsewhere
// (Windows, where that is the home folder) the user's temporary folder. Empty where there is none: Qt's
// fallback for a runtime folder that cannot be used lies in the temporary folder that every user shares,
// where another user could have put a lock and a socket of their own.
QString privateFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (folder.isEmpty() || !folder.startsWith('/') || lstat(folder.constData(), &info) != 0 ||
        !S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0 ||
        access(folder.constData(), W_OK | X_OK) != 0)
        return {};
    return QString::fromLocal8Bit(folder);
#else
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
#endif
}

QString inFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

// How long a later start waits for the running one, which may itself be just starting or busy.
constexpr int AnswerWaitMs = 10000;
constexpr char Answer = '!';

}  // namespace

SingleInstance::SingleInstance()
    : m_folder(privateFolder()),
      m_socketName(inFolder(m_folder, QStringLiteral("cuewright.socket"))),
      m_lock(inFolder(m_folder, QStringLiteral("cuewright.lock")))
{
    // A live holder is told by its process id and the lock it keeps on the file, never by the file's age.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
        while (QLocalSocket* caller = m_server.nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            // The caller's first line is its activation token, the second the video it hands over, each
            // empty when it has none. Only the user's own programs can reach the socket (it lies in the
            // user's own folder, open to the user alone), and the video is opened as one named on the
            // command line would be; what is not a local file's URL is not taken.
            const auto answer = [this, caller] {
                if (caller->peek(caller->bytesAvailable()).count('\n') < 2)
                    return;
                const QByteArray token = caller->readLine().trimmed();
                const QUrl url = QUrl::fromEncoded(caller->readLine().trimmed());
                const QString video = url.isLocalFile() ? url.toLocalFile() : QString();
                if (m_onSummon)
                    m_onSummon(token, video);
                caller->write(&Answer, 1);
                caller->disconnectFromServer();
            };
            QObject::connect(caller, &QLocalSocket::readyRead, caller, answer);
            answer();  // the line may have come with the connection
        }
    });
}

bool SingleInstance::claim()
{
    // Without a folder of the user's own, or a lock that can be taken in it, the program starts without
    // the one-instance check: only a live holder of the lock is a running copy.
    if (m_folder.isEmpty()) {
        qCWarning(LogApp) << "No runtime folder of this user's own (XDG_RUNTIME_DIR): starting without "
                             "the check for a running copy";
        return true;
    }
    QDir().mkpath(m_folder);
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return false;
        qCWarning(LogApp).noquote() << "Cannot take the lock" << m_lock.fileName()
                                    << (m_lock.error() == QLockFile::PermissionError ? "(no permission):"
                                                                                     : "(unknown error):")
                                    << "starting without the check for a running copy";
        return true;
    }
    // A socket file left by a crashed run would refuse the listen; the lock says no one else uses it.
    QLocalServer::removeServer(m_socketName);
    if (!m_server.listen(m_socketName))
        qCWarning(LogApp).noquote() << "Cannot listen on" << m_socketName << ":" << m_server.errorString();
    return true;
}

void SingleInstance::onSummon(std::function<void(const QByteArray&, const QString&)> handler)
{
    m_onSummon = std::move(handler);
}

bool SingleInstance::summonRunning(const QByteArray& activationToken, const QString& video)
{
    // The video as a file URL, which holds no line break whatever its name.
    const QByteArray message = activationToken + '\n' +
                               (video.isEmpty() ? QByteArray() : QUrl::fromLocalFile(video).toEncoded()) +
                               '\n';
    // The running one may hold the lock a moment before it listens: ask again until it answers.
    const QDeadlineTimer deadline(AnswerWaitMs);
    QString problem;
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(int(deadline.remainingTime())) &&
            socket.write(message) == message.size() &&
            socket.waitForReadyRead(int(deadline.remainingTime())) && socket.read(1) == QByteArray(1, Answer))
            return true;
        problem = socket.errorString();
        QThread::msleep(50);
    }
    qCWarning(LogApp).noquote() << "Cuewright is already running but does not answer at" << m_socketName
                                << ":" << problem;
    return false;
}

void BringToFront(QWidget& window, const QByteArray& activationToken)
{
    // Qt's Wayland client hands this token to the desktop's activation protocol at the next activation.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}
