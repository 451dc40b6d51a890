#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <cstdio>

namespace {

// A folder that belongs to the user alone, so the names in it are per user: the runtime folder where
// there is one; elsewhere (Windows, where that is the home folder) the user's temporary folder.
QString runtimePath(const QString& name)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const auto folder = QStandardPaths::RuntimeLocation;
#else
    const auto folder = QStandardPaths::TempLocation;
#endif
    return QDir(QStandardPaths::writableLocation(folder)).filePath(name);
}

// How long a later start waits for the running one, which may itself be just starting or busy.
constexpr int AnswerWaitMs = 10000;
constexpr char Answer = '!';

}  // namespace

SingleInstance::SingleInstance()
    : m_socketName(runtimePath(QStringLiteral("cuewright.socket"))),
      m_lock(runtimePath(QStringLiteral("cuewright.lock")))
{
    // A live holder is told by its process id and the lock it keeps on the file, never by the file's age.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
        while (QLocalSocket* caller = m_server.nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            // The caller's first line is its activation token, empty when it has none.
            const auto answer = [this, caller] {
                if (!caller->canReadLine())
                    return;
                const QByteArray token = caller->readLine().trimmed();
                if (m_onSummon)
                    m_onSummon(token);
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
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    if (!m_lock.tryLock(0))
        return false;
    // A socket file left by a crashed run would refuse the listen; the lock says no one else uses it.
    QLocalServer::removeServer(m_socketName);
    if (!m_server.listen(m_socketName))
        std::fprintf(stderr, "Cannot listen on %s: %s\n", qPrintable(m_socketName),
                     qPrintable(m_server.errorString()));
    return true;
}

void SingleInstance::onSummon(std::function<void(const QByteArray&)> handler)
{
    m_onSummon = std::move(handler);
}

bool SingleInstance::summonRunning(const QByteArray& activationToken)
{
    // The running one may hold the lock a moment before it listens: ask again until it answers.
    const QDeadlineTimer deadline(AnswerWaitMs);
    QString problem;
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(int(deadline.remainingTime())) &&
            socket.write(activationToken + '\n') > 0 &&
            socket.waitForReadyRead(int(deadline.remainingTime())) && socket.read(1) == QByteArray(1, Answer))
            return true;
        problem = socket.errorString();
        QThread::msleep(50);
    }
    std::fprintf(stderr, "Cuewright is already running but does not answer at %s: %s\n",
                 qPrintable(m_socketName), qPrintable(problem));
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
