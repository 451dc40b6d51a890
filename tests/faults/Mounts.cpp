#include "Mounts.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace {

// Read at once, inside the argument that made the call, before anything else can touch errno.
int errorOf(int rc)
{
    return rc == 0 ? 0 : errno;
}

MountResult result(int error, const QString& what)
{
    if (error == 0)
        return {};
    return {error, QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error)))};
}

}  // namespace

bool MountResult::notPermitted() const
{
    return error == EPERM || error == EACCES;
}

MountResult EnterPrivateMountNamespace()
{
    if (MountResult r = result(errorOf(::unshare(CLONE_NEWNS)), QStringLiteral("unshare(CLONE_NEWNS)"));
        !r.ok())
        return r;
    // Without this, mounts made here would still propagate to the namespace we left.
    return result(errorOf(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)),
                  QStringLiteral("make / private"));
}

MountGuard::~MountGuard()
{
    unmount();
}

MountResult MountGuard::mountTmpfs(const QString& folder, int kibibytes)
{
    m_tmpfsOptions = QByteArray("size=") + QByteArray::number(kibibytes) + "k,mode=0755";
    const QByteArray where = folder.toLocal8Bit();
    const int error = errorOf(::mount("cuewright-faults", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                                      m_tmpfsOptions.constData()));
    if (error == 0) {
        m_target = folder;
        m_bind = false;
    }
    return result(error, QStringLiteral("mount tmpfs on %1").arg(folder));
}

MountResult MountGuard::bind(const QString& source, const QString& target)
{
    const QByteArray from = source.toLocal8Bit();
    const QByteArray to = target.toLocal8Bit();
    const int error = errorOf(::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr));
    if (error == 0) {
        m_target = target;
        m_bind = true;
    }
    return result(error, QStringLiteral("bind %1 on %2").arg(source, target));
}

MountResult MountGuard::remount(bool readOnly)
{
    const QByteArray where = m_target.toLocal8Bit();
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    // A bind mount changes only its own flags, never those of the file system behind it.
    if (m_bind)
        flags |= MS_BIND;
    const int error = errorOf(
        ::mount(nullptr, where.constData(), nullptr, flags, m_bind ? nullptr : m_tmpfsOptions.constData()));
    return result(error, QStringLiteral("remount %1 %2").arg(m_target, readOnly ? "read-only" : "writable"));
}

MountResult MountGuard::unmount()
{
    if (m_target.isEmpty())
        return {};
    const QByteArray where = m_target.toLocal8Bit();
    int error = errorOf(::umount2(where.constData(), 0));
    // Something still holds it (a failed test left a file open): detach it all the same.
    if (error != 0)
        error = errorOf(::umount2(where.constData(), MNT_DETACH));
    MountResult r = result(error, QStringLiteral("unmount %1").arg(m_target));
    m_target.clear();
    return r;
}
