/*
 * Gives tests the path of a sample file and produces the file when it is not there yet.
 * TestVideoPath picks the name and hands MadeOnce a callback; MadeOnce has it fill a temporary
 * file, through ffmpeg or by writing bytes, and then links that into place. The only state is the
 * folder itself: a file that exists is returned unchecked, so a changed recipe takes effect only
 * once the old file is deleted or the name is changed. Failures of the tool or of the file system
 * surface as Failure.
 */
#include "support/TestVideo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <filesystem>

#include "common/Errors.h"

namespace {

QString dataDir()
{
    const QString dir = QStringLiteral(CUEWRIGHT_TEST_DATA_DIR);
    // mkpath also succeeds when the folder exists, so this can run on every request.
    if (!QDir().mkpath(dir))
        throw Failure(QStringLiteral("cannot create %1").arg(dir));
    return dir;
}

// ffmpeg's input and encoding arguments for each video; the output file follows them.
QStringList ffmpegArguments(TestVideo kind)
{
    // These arguments are for LongClip and stand for any kind that no branch below replaces.
    const char* arguments =
        "-f lavfi -i color=c=0x3366cc:size=160x120:rate=1:duration=3725 "
        "-c:v libx264 -preset ultrafast -g 60 -pix_fmt yuv420p";
    // In the ShotClip graph the parts last 2, 2, 5, 2 and 2 s, the third being 3 + 3 less the 1 s
    // fade, so the cuts fall at frames 50, 100, 225 and 275. ShotClipCuts has to change with them.
    // The pan's crop ends at 49 * 25 = 1225, within the 1600 - 320 = 1280 pixels it can move.
    if (kind == TestVideo::Clip)
        arguments =
            "-f lavfi -i testsrc=size=320x240:rate=25:duration=30 -f lavfi -i sine=frequency=440:duration=30 "
            "-c:v libx264 -g 50 -keyint_min 50 -sc_threshold 0 -pix_fmt yuv420p -c:a aac -shortest";
    else if (kind == TestVideo::BlackClip)
        arguments =
            "-f lavfi -i color=c=black:size=320x240:rate=25:duration=10 "
            "-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p";
    else if (kind == TestVideo::ShotClip)
        arguments =
            "-f lavfi -i testsrc2=s=320x180:r=25:d=2 -f lavfi -i smptehdbars=s=320x180:r=25:d=2 "
            "-f lavfi -i testsrc=s=320x180:r=25:d=3 -f lavfi -i rgbtestsrc=s=320x180:r=25:d=3 "
            "-f lavfi -i testsrc2=s=1600x180:r=25:d=2 -f lavfi -i smptebars=s=320x180:r=25:d=2 "
            "-filter_complex [2][3]xfade=transition=fade:duration=1:offset=2[fade];"
            "[4]crop=320:180:'n*25':0[pan];[0][1][fade][pan][5]concat=n=5:v=1:a=0,"
            "drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='eq(n,200)' "
            "-c:v libx264 -g 50 -pix_fmt yuv420p";
    // No shell is involved: each space separates two arguments, so none may contain one, and the
    // pieces of the filter graph join without spaces to stay one argument. The single quotes reach
    // ffmpeg, whose filter parser needs them around the comma in eq(n,200).
    return QString::fromLatin1(arguments).split(u' ');
}

// The format is named because the temporary path ends in .part, from which ffmpeg could not tell
// it.
void writeVideo(TestVideo kind, const QString& path)
{
    RunTool(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + ffmpegArguments(kind) +
                                          QStringList{"-f", "mp4", path});
}

// A short write counts as a failure. Empty bytes still create the file, which EmptyFile relies on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw Failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

QByteArray firstBytes(const QString& path, qint64 count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.read(count);
}

void make(TestVideo kind, const QString& path)
{
    switch (kind) {
    case TestVideo::Clip:
    case TestVideo::LongClip:
    case TestVideo::BlackClip:
    case TestVideo::ShotClip:
        writeVideo(kind, path);
        break;
    case TestVideo::TextFile:
        writeBytes(path, "These are notes, not a video.\nSecond line.\n");
        break;
    case TestVideo::EmptyFile:
        writeBytes(path, {});
        break;
    // Asks for the clip by its public path, so it is made first if need be; the nested call works
    // on another file name and goes no deeper.
    case TestVideo::Truncated:
        // ffmpeg writes the mp4 index at the end, so the head alone has none.
        writeBytes(path, firstBytes(TestVideoPath(TestVideo::Clip), 100 * 1000));
        break;
    case TestVideo::Missing:
        break;
    }
}

// The name is also what decides whether a file is already made, so two kinds must not share one.
QString fileName(TestVideo kind)
{
    switch (kind) {
    case TestVideo::Clip:
        return QStringLiteral("clip.mp4");
    case TestVideo::LongClip:
        return QStringLiteral("long.mp4");
    case TestVideo::BlackClip:
        return QStringLiteral("black.mp4");
    case TestVideo::ShotClip:
        return QStringLiteral("shots.mp4");
    case TestVideo::TextFile:
        return QStringLiteral("notes.txt");
    case TestVideo::EmptyFile:
        return QStringLiteral("empty.mp4");
    case TestVideo::Truncated:
        return QStringLiteral("truncated.mp4");
    case TestVideo::Missing:
        return QStringLiteral("vanished.mp4");
    }
    return {};
}

}  // namespace

void RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    // waitForFinished is false both when the program could not start and when it runs beyond ten
    // minutes; a crash and a non-zero exit code are checked separately. The merged channels put
    // the tool's error output into the message.
    if (!tool.waitForFinished(600000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw Failure(QStringLiteral("%1 failed (%2): %3 %4")
                          .arg(program, arguments.join(u' '), tool.errorString(),
                               QString::fromLocal8Bit(tool.readAll())));
}

QString MadeOnce(const QString& fileName, const std::function<void(const QString& temporary)>& make)
{
    const QString path = QDir(dataDir()).filePath(fileName);
    if (QFile::exists(path))
        return path;
    // Other test processes may be making the same file: each writes its own, and a hard link
    // puts the first whole one in place. A later one never replaces it, since a test may
    // already be playing it (the player notices a file that changes under it).
    const QString temporary =
        path + QStringLiteral(".%1.part").arg(QUuid::createUuid().toString(QUuid::Id128));
    try {
        make(temporary);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // A hard link fails if the target exists, where a rename would replace it. It needs both names
    // on one file system, hence a temporary file beside the target.
    std::error_code error;
    std::filesystem::create_hard_link(temporary.toStdString(), path.toStdString(), error);
    QFile::remove(temporary);
    // An error with the file in place means that another process linked its copy first, and that
    // copy is used. Only an error with no file there is a failure.
    if (error && !QFile::exists(path))
        throw Failure(
            QStringLiteral("cannot put %1 in place: %2").arg(path, QString::fromStdString(error.message())));
    return path;
}

QString TestVideoPath(TestVideo kind)
{
    // Must not go through MadeOnce: make writes nothing for this kind, so there would be nothing
    // to link.
    if (kind == TestVideo::Missing)
        return QDir(dataDir()).filePath(fileName(kind));
    return MadeOnce(fileName(kind), [kind](const QString& temporary) { make(kind, temporary); });
}
