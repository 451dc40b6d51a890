/*
 * Keeps one Python process for the object's lifetime and exchanges lines with it: a path goes out,
 * one answer comes back, so a path must not contain a newline.
 */
#include "SrtChecker.h"

#include <QFile>

namespace {
// Only bounds a hang: a healthy parser answers in milliseconds.
constexpr int Deadline = 30000;
}  // namespace

SrtChecker::SrtChecker()
{
    m_python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(CUEWRIGHT_SRT_CHECK_SCRIPT)});
    if (!m_python.waitForStarted(Deadline))
        m_startError = QStringLiteral("cannot start /usr/bin/python3: %1").arg(m_python.errorString());
}

SrtChecker::~SrtChecker()
{
    // Closing the pipe gives the script end of input; the kill is the fallback after the deadline,
    // and the last wait collects the killed process.
    m_python.closeWriteChannel();
    if (!m_python.waitForFinished(Deadline))
        m_python.kill();
    m_python.waitForFinished(Deadline);
}

int SrtChecker::count(const QString& path, QString* error)
{
    m_python.write(path.toUtf8() + '\n');
    while (!m_python.canReadLine()) {
        // An answer may arrive in pieces, so this repeats until a whole line is buffered; an
        // exited process or a silent deadline gives -1.
        if (m_python.state() != QProcess::Running || !m_python.waitForReadyRead(Deadline)) {
            *error = QStringLiteral("the SRT parser stopped: %1")
                         .arg(QString::fromUtf8(m_python.readAllStandardError()));
            return -1;
        }
    }
    const QString answer = QString::fromUtf8(m_python.readLine()).trimmed();
    bool ok = false;
    // "12" returns 12, while text that is no integer becomes the complaint in *error.
    const int cues = answer.toInt(&ok);
    if (ok)
        return cues;
    *error = answer;
    return -1;
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool EndsAsCompleteDocument(const QByteArray& bytes)
{
    return bytes.endsWith("\r\n\r\n");
}
