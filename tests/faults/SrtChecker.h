#pragma once

#include <QProcess>
#include <QString>

// Counts the cues of SRT files with an independent parser, Debian's python3-srt, kept
// running so that a test can check hundreds of files without starting Python each time.
class SrtChecker {
public:
    SrtChecker();
    ~SrtChecker();
    SrtChecker(const SrtChecker&) = delete;
    SrtChecker& operator=(const SrtChecker&) = delete;

    // Empty when the parser is up; else why it is not.
    QString startError() const { return m_startError; }
    // The file's cue count, or -1 with the parser's complaint in *error.
    int count(const QString& path, QString* error);

private:
    QProcess m_python;
    QString m_startError;
};

// The file's bytes; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);
// A complete subtitle file of ours: its last cue closed by its empty line, CR LF CR LF.
bool EndsAsCompleteDocument(const QByteArray& bytes);
