#include "app/Termination.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "common/Log.h"
#include "subtitles/DocumentPair.h"

namespace {
// The signal handler only writes a byte; the event loop reads it and does the work.
int signalPair[2] = {-1, -1};

void onTerminate(int)
{
    const char byte = 1;
    (void)!write(signalPair[0], &byte, 1);
}
}  // namespace

Termination::Termination(DocumentPair& docs, QObject* parent) : QObject(parent), m_docs(docs)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair) != 0)
        qCWarning(LogApp) << "SIGTERM is not watched:" << strerror(errno);
    m_notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        (void)!read(signalPair[1], &byte, 1);
        copyIfBehind();
        QCoreApplication::exit(0);  // not quit(): that would ask the window, which may ask the user
    });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    // The session may yet be cancelled: the program goes on after the copies.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { copyIfBehind(); });
}

Termination::~Termination()
{
    std::signal(SIGTERM, SIG_DFL);
    for (int& fd : signalPair)
        fd = (::close(fd), -1);
}

void Termination::copyIfBehind()
{
    m_docs.waitForSaves();
    const QStringList behind = m_docs.filesBehind();
    if (behind.isEmpty())
        return;
    // A folder for each emergency, so a later one never overwrites the copies of an earlier one.
    const QString folder =
        QDir(StateFolder())
            .filePath(QStringLiteral("emergency-") +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    const QStringList failures = QDir().mkpath(folder)
                                     ? m_docs.saveCopiesTo(folder)
                                     : QStringList{QStringLiteral(u"无法创建文件夹 %1").arg(folder)};
    if (failures.isEmpty())
        qCWarning(LogApp).noquote() << QStringLiteral(
                                           u"以下字幕文件没有保存最近的修改：%1；两个文件的应急副本已写入 %2")
                                           .arg(behind.join(QStringLiteral(u"，")), folder);
    else
        qCWarning(LogApp).noquote()
            << QStringLiteral(u"应急副本写入失败：%1").arg(failures.join(QStringLiteral(u"；")));
}
