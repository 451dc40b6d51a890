#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <functional>

class QWidget;

// One running program per user. The running one holds a lock file in the user's runtime folder and
// listens on a local socket beside it; a later start finds the lock held, asks the running one to come to
// the front and to open the video it was given, and ends. A lock left by a process that died (a crash, a
// kill) is taken over. Where the user has no runtime folder of their own, or the lock cannot be taken there,
// the program starts without the check.
class SingleInstance {
public:
    SingleInstance();

    // False only when a live process holds the lock; otherwise this process is now the running one (it
    // holds the lock and listens, where it can).
    bool claim();
    // Called, on the GUI thread, each time a later start asks the running one to come to the front, with the
    // activation token the desktop gave that start (empty when none) and the absolute path of the video it
    // was given to open (empty when none).
    void onSummon(std::function<void(const QByteArray& activationToken, const QString& video)> handler);
    // From a later start: asks the running one to come to the front and to open this video (an absolute
    // path; empty for none), handing over the desktop's activation token for this start; true once it has
    // answered. A reason it could not is written to standard error.
    bool summonRunning(const QByteArray& activationToken, const QString& video);

private:
    QString m_folder;  // empty where the user has none of their own
    QString m_socketName;
    QLockFile m_lock;
    QLocalServer m_server;
    std::function<void(const QByteArray&, const QString&)> m_onSummon;
};

// Shows the window above the others with the keyboard focus, restored should it be minimised. Under Wayland
// the desktop lets it come forward only with an activation token that it gave another start.
void BringToFront(QWidget& window, const QByteArray& activationToken);
