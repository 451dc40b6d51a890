#pragma once

#include <QString>

// The outcome of a mount operation: errno 0 on success, else the errno and what was tried.
struct MountResult {
    int error = 0;
    QString reason;

    bool ok() const { return error == 0; }
    // The caller lacks the privilege to mount (not root, no CAP_SYS_ADMIN): tests skip.
    bool notPermitted() const;
};

// Moves this process into a mount namespace of its own, so a mount it makes disappears with
// the process even when a test crashes before its clean-up. Without the privilege, mounts
// stay in the shared namespace and rely on their guards alone.
MountResult EnterPrivateMountNamespace();

// A mount made for one test, undone when the guard goes, whatever path the test takes.
class MountGuard {
public:
    MountGuard() = default;
    MountGuard(const MountGuard&) = delete;
    MountGuard& operator=(const MountGuard&) = delete;
    ~MountGuard();

    // A tmpfs of this many KiB on the folder.
    MountResult mountTmpfs(const QString& folder, int kibibytes);
    // The source folder seen again at the target folder.
    MountResult bind(const QString& source, const QString& target);
    // Makes the mounted folder read-only or writable again.
    MountResult remount(bool readOnly);
    MountResult unmount();

private:
    QString m_target;
    bool m_bind = false;
    QByteArray m_tmpfsOptions;
};
