#pragma once

#include <QObject>
#include <QString>

class DocumentPair;
class QSocketNotifier;

// The program ended from outside: SIGTERM, or the end of the desktop session. Where a file is behind
// after a failed save, both documents are first written into a folder of their own under
// $XDG_STATE_HOME/Cuewright, so the cues since that save do not end with the process. SIGTERM then quits.
class Termination : public QObject {
public:
    // One per process: it takes over SIGTERM.
    Termination(DocumentPair& docs, QObject* parent = nullptr);
    ~Termination() override;

    // Once the saves on their way have landed, writes the copies if a file is behind; says where, or why
    // not, in the log (and so on standard error).
    void copyIfBehind();

private:
    DocumentPair& m_docs;
    QSocketNotifier* m_notifier;
};
