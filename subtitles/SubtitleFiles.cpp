#include "subtitles/SubtitleFiles.h"

#include <uchardet/uchardet.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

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

namespace {

// How many multi-byte UTF-8 sequences the bytes hold, and how many bytes belong to none.
struct Utf8Count {
    qsizetype sequences = 0;
    qsizetype strays = 0;
};

// The length of the UTF-8 sequence a byte starts; 0 for a byte that starts none.
int sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

Utf8Count countUtf8(const QByteArray& bytes)
{
    Utf8Count count;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const int length = sequenceLength(data[i]);
        int n = 1;
        while (length > 1 && n < length && i + n < size && (data[i + n] & 0xC0) == 0x80)
            ++n;
        if (length == 1) {
            ++i;
        } else if (length > 1 && n == length) {
            ++count.sequences;
            i += length;
        } else {
            ++count.strays;
            ++i;
        }
    }
    return count;
}

// Qt's UTF-16 and UTF-32 decoders pass half a surrogate pair through without an error; no file can hold
// one, so it becomes a replacement character and the bytes count as not read whole.
bool replaceUnpairedSurrogates(QString& text)
{
    bool replaced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
            replaced = true;
        }
    }
    return replaced;
}

// The bytes in an encoding, and whether every one of them read.
DecodedText decode(const QByteArray& bytes, QStringDecoder decoder)
{
    DecodedText decoded{decoder(bytes), true};
    decoded.exact = !decoder.hasError();
    if (replaceUnpairedSurrogates(decoded.text))
        decoded.exact = false;
    return decoded;
}

// What uchardet takes the bytes for; empty when it cannot tell.
QByteArray guessedEncoding(const QByteArray& bytes)
{
    uchardet_t detector = uchardet_new();
    QByteArray name;
    if (uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size())) == 0) {
        uchardet_data_end(detector);
        name = uchardet_get_charset(detector);
    }
    uchardet_delete(detector);
    return name;
}

DecodedText decodeWithoutMark(const QByteArray& bytes)
{
    DecodedText utf8 = decode(bytes, QStringDecoder(QStringConverter::Utf8));
    if (utf8.exact)
        return utf8;
    // A UTF-8 file that took a stray byte or two (a Latin-1 character pasted in) is still UTF-8: read
    // in a legacy code page, every character of it would turn to two others.
    const Utf8Count count = countUtf8(bytes);
    if (count.sequences > 0 && count.strays * 8 <= count.sequences)
        return utf8;
#ifdef Q_OS_WIN
    DecodedText legacy = decode(bytes, QStringDecoder(QStringConverter::System));
#else
    // Linux systems speak UTF-8; a file that is not UTF-8 most likely comes from a Chinese Windows system.
    DecodedText legacy = decode(bytes, QStringDecoder("GB18030"));
#endif
    if (legacy.exact)
        return legacy;
    QStringDecoder guessed(guessedEncoding(bytes).constData());
    if (guessed.isValid()) {
        DecodedText decoded = decode(bytes, std::move(guessed));
        if (decoded.exact)
            return decoded;
    }
    // Nothing reads it whole: the text with the fewest losses, replacement characters where bytes did
    // not read.
    return count.strays <= count.sequences ? utf8 : legacy;
}

}  // namespace

DecodedText DecodeSubtitleBytes(const QByteArray& bytes)
{
    // A Unicode byte-order mark names the encoding; the decoder drops it.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    DecodedText decoded = marked ? decode(bytes, QStringDecoder(*marked)) : decodeWithoutMark(bytes);
    // A UTF-8 mark put before a body in a legacy code page by an editor that saved it as it found it.
    if (marked == QStringConverter::Utf8 && !decoded.exact)
        decoded = decodeWithoutMark(bytes.mid(3));
    // GB18030's own mark reads as U+FEFF, and a mark over a body in another encoding (a UTF-8 mark on
    // GB18030 text) is dropped with the body read as what it is: neither is part of the first line.
    if (decoded.text.startsWith(QChar(0xFEFF)))
        decoded.text.remove(0, 1);
    return decoded;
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

DecodedText LoadSubtitleText(const QString& path)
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

// The backup's name for the path, an older backup there moved aside under its aged name first.
QString freeBackupPath(const QString& path)
{
    const QString backup = BackupPath(path);
    const QFileInfo older(backup);
    if (older.isFile())
        QFile::rename(backup, agedBackupPath(path, older.lastModified()));
    return backup;
}

void moveToBackup(const QString& path)
{
    // Only a subtitle file is moved: a folder of that name is not ours.
    if (!QFileInfo(path).isFile())
        return;
    const QString backup = freeBackupPath(path);
    // Where something else stands in the backup's way, the file still goes aside whole.
    if (!QFile::rename(path, backup))
        QFile::rename(path, agedBackupPath(path, QFileInfo(path).lastModified()));
}

}  // namespace

void CopyToBackup(const QString& path)
{
    const QString backup = freeBackupPath(path);
    QFile original(path);
    if (QFileInfo::exists(backup) || !original.copy(backup))
        throw FileError(path, QStringLiteral(u"无法备份字幕文件 %1：%2")
                                  .arg(path, QFileInfo::exists(backup) ? QStringLiteral(u"备份文件已存在")
                                                                       : original.errorString()));
}

void RotateBackups(const SubtitleNames& names)
{
    for (const QString& path : {names.SubtitlePath, PlainSubtitlePath(names)})
        moveToBackup(path);
}
