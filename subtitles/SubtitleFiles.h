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

// A subtitle file's text as read, and whether it is exactly what the file holds: writing it back
// gives the same characters. A file in no encoding that reads without loss gives text with
// replacement characters, and `exact` false.
struct DecodedText {
    QString text;
    bool exact = true;
};

// Reads leniently: a byte-order mark (UTF-8, UTF-16, UTF-32 or GB18030) names the encoding and is
// dropped; otherwise UTF-8, also where a few stray bytes break it, then the system's legacy code page
// (GB18030 where the system uses UTF-8), then the encoding the bytes look most like.
DecodedText DecodeSubtitleBytes(const QByteArray& bytes);

// Writes the lines, each followed by CR LF, in the system code page, without a byte-order mark,
// atomically: the old file stays whole until the new one is complete on disk. Throws FileError
// naming the file and the reason.
void SaveSubtitleText(const QString& path, const QStringList& lines);
// Throws FileError naming the file and the reason.
DecodedText LoadSubtitleText(const QString& path);
// Copies the file byte for byte to its ".bak" name, an older backup there first moved aside as
// RotateBackups does. Throws FileError naming the file and the reason.
void CopyToBackup(const QString& path);

// Moves both subtitle files to their ".bak" names. A backup already there is moved aside
// under a name that sorts by age (NAME.srt.20261222-083012.bak), so no backup is lost; only
// regular files are moved. Each step is tried whatever became of the others; failures are
// not reported.
void RotateBackups(const SubtitleNames& names);
