#include "subtitles/SubtitleFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "common/Errors.h"
#include "subtitles/SubtitleNames.h"

void SetVideoNames(SubtitleNames& names, const QString& videoPath)
{
    const QFileInfo info(videoPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    names.VideoBaseName = dot < 0 ? name : name.left(dot);
    QString folder = info.absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    names.VideoFolder = folder;
    names.SubtitleFileName = names.VideoBaseName + QStringLiteral(".srt");
}

QString FormattedSubtitlePath(const SubtitleNames& names)
{
    return names.VideoFolder + names.SubtitleFileName;
}

QString PlainSubtitlePath(const SubtitleNames& names)
{
    return names.VideoFolder + QStringLiteral("NoFormat") + names.SubtitleFileName;
}

QString BackupPath(const QString& path)
{
    return path + QStringLiteral(".bak");
}

QString DecodeSubtitleBytes(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString asUtf8 = utf8(body);
    if (!utf8.hasError())
        return asUtf8;
#ifdef Q_OS_WIN
    QStringDecoder legacy(QStringConverter::System);
#else
    // Linux systems speak UTF-8; a file that is not UTF-8 most likely comes from a Chinese Windows system.
    QStringDecoder legacy("GB18030");
#endif
    return legacy.isValid() ? legacy(body) : asUtf8;
}

void SaveSubtitleText(const QString& path, const QStringList& lines)
{
    const auto fail = [&path](const QString& reason) {
        return FileError(path, QStringLiteral(u"无法保存字幕文件 %1：%2").arg(path, reason));
    };
    QSaveFile file(path);
    // Unbuffered, so a full disk fails the write itself: Qt 6.4's commit() misses a failed
    // final flush and renames the short file over the old one, reporting success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw fail(file.errorString());
    // Encoded piece by piece into one small buffer: a long film's file is megabytes, and
    // a fresh buffer of that size at every save costs more than the write itself.
    constexpr qsizetype Piece = 16384;
#ifdef Q_OS_WIN
    QStringEncoder encoder(QStringConverter::System);
#else
    // What the system code page is here, without the copy Qt's system converter makes at every call.
    QStringEncoder encoder(QStringConverter::Utf8);
#endif
    QByteArray buffer(encoder.requiredSpace(Piece), Qt::Uninitialized);
    char* end = buffer.data();
    const auto write = [&] {
        const qint64 size = end - buffer.data();
        end = buffer.data();
        // A short write (the disk filled part-way) sets no error; writing the rest gives the reason.
        const qint64 done = file.write(buffer.constData(), size);
        if (done != size && (done < 0 || file.write(buffer.constData() + done, size - done) != size - done)) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw fail(reason);
        }
    };
    const auto encode = [&](QStringView text) {
        for (qsizetype from = 0; from < text.size(); from += Piece) {
            const QStringView piece = text.mid(from, Piece);
            if (encoder.requiredSpace(piece.size()) > buffer.size() - (end - buffer.data()))
                write();
            end = encoder.appendToBuffer(end, piece);
        }
    };
    for (const QString& line : lines) {
        encode(line);
        encode(u"\r\n");
    }
    write();
    if (!file.commit())
        throw fail(file.errorString());
}

QString LoadSubtitleText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, QStringLiteral(u"无法读取字幕文件 %1：%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, QStringLiteral(u"无法读取字幕文件 %1：%2").arg(path, file.errorString()));
    return DecodeSubtitleBytes(bytes);
}

namespace {

// A free name for an older backup, beside the newest: NAME.srt.20261222-083012.bak, stamped
// with the time it was last written, so the names sort by age; one written in the same second
// as another gets _02, _03, ... after the stamp, which sorts after the plain stamp.
QString agedBackupPath(const QString& path, const QDateTime& written)
{
    const QString stem = path + u'.' + written.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aged = BackupPath(stem);
    for (int n = 2; QFileInfo::exists(aged); ++n)
        aged = BackupPath(stem + QStringLiteral("_%1").arg(n, 2, 10, QChar(u'0')));
    return aged;
}

void moveToBackup(const QString& path)
{
    // Only a subtitle file is moved: a folder of that name is not ours.
    if (!QFileInfo(path).isFile())
        return;
    const QString backup = BackupPath(path);
    const QFileInfo older(backup);
    if (older.isFile())
        QFile::rename(backup, agedBackupPath(path, older.lastModified()));
    // Where something else stands in the backup's way, the file still goes aside whole.
    if (!QFile::rename(path, backup))
        QFile::rename(path, agedBackupPath(path, QFileInfo(path).lastModified()));
}

}  // namespace

void RotateBackups(const SubtitleNames& names)
{
    for (const QString& path : {names.SubtitlePath, PlainSubtitlePath(names)})
        moveToBackup(path);
}
