#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct SubtitleNames;

// Sets VideoBaseName, VideoFolder and SubtitleFileName from the chosen video's path.
void SetVideoNames(SubtitleNames& names, const QString& videoPath);
// VideoFolder + SubtitleFileName: the formatted subtitle file.
QString FormattedSubtitlePath(const SubtitleNames& names);
// VideoFolder + "NoFormat" + SubtitleFileName: the plain subtitle file.
QString PlainSubtitlePath(const SubtitleNames& names);
QString BackupPath(const QString& path);

// Reads leniently: a UTF-8 byte-order mark is dropped, and bytes that are not valid
// UTF-8 are taken in the system's legacy code page (GB18030 where the system uses UTF-8).
QString DecodeSubtitleBytes(const QByteArray& bytes);

// Writes the lines, each followed by CR LF, in the system code page, without a byte-order mark,
// atomically: the old file stays whole until the new one is complete on disk. Throws FileError
// naming the file and the reason.
void SaveSubtitleText(const QString& path, const QStringList& lines);
// Throws FileError naming the file and the reason.
QString LoadSubtitleText(const QString& path);

// Moves both subtitle files to their ".bak" names. A backup already there is moved aside
// under a name that sorts by age (NAME.srt.20261222-083012.bak), so no backup is lost; only
// regular files are moved. Each step is tried whatever became of the others; failures are
// not reported.
void RotateBackups(const SubtitleNames& names);
