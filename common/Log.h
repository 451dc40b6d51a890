#pragma once

#include <QLoggingCategory>
#include <QString>

// The log a user can send with a report: each subsystem writes to its own category, and once
// StartLog has run every message goes to the log file as well as where Qt sends it otherwise.
Q_DECLARE_LOGGING_CATEGORY(LogApp)
Q_DECLARE_LOGGING_CATEGORY(LogCapture)
Q_DECLARE_LOGGING_CATEGORY(LogSubtitles)
Q_DECLARE_LOGGING_CATEGORY(LogStyle)
Q_DECLARE_LOGGING_CATEGORY(LogPlayer)
Q_DECLARE_LOGGING_CATEGORY(LogAudio)
Q_DECLARE_LOGGING_CATEGORY(LogHotKeys)

// The program's state folder: $XDG_STATE_HOME/Cuewright, ~/.local/state/Cuewright when that is unset.
QString StateFolder();
// cuewright.log in the state folder.
QString DefaultLogPath();

// From now on every message is also appended to the file at `path` (its folder made, private to the
// user), one line each with its time, level and category. A file that reaches `maxBytes` becomes
// PATH.1, replacing the one before, so the log never holds more than two files. A file that cannot
// be opened leaves the messages where they went before; the reason is said there.
void StartLog(const QString& path, qint64 maxBytes = 1024 * 1024);
// Messages go only where they went before StartLog.
void StopLog();
