// Commits cues one after another through the real save path, as the capture cycle's commit
// does, until it is killed. Once each commit's saves have landed it writes the cue's
// number on a line of its own to stdout; "ready" comes first, once the documents are set up.
// Usage: fault_save_loop FOLDER CUES_ON_DISK

#include <unistd.h>

#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "LoopCues.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

namespace {

// Straight to the pipe, unbuffered: whatever was written survives the kill.
void say(const QByteArray& line)
{
    const QByteArray text = line + '\n';
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        std::_Exit(4);
}

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "save failed: %s\n", message.toLocal8Bit().constData());
    std::_Exit(3);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER CUES_ON_DISK\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int onDisk = std::atoi(argv[2]);

    SubtitleNames names;
    SetVideoNames(names, QDir(folder).filePath(QStringLiteral("clip.mp4")));
    names.SubtitlePath = FormattedSubtitlePath(names);
    DocumentPair docs(names, [](const QString& message) { fail(message); });
    StylePair pair;
    pair.setDefault();

    // The cues both files already hold, taken in as a continued session takes them: no writes.
    {
        const DocumentPair::LoadingGuard loading(docs);
        for (int n = 1; n <= onDisk; ++n)
            AppendLoopCue(docs, n, pair);
    }
    say("ready");

    // Bounded, so a test that forgets to kill it sees it end on its own.
    for (int n = onDisk + 1; n <= onDisk + 100000; ++n) {
        AppendLoopCue(docs, n, pair);
        docs.SaveFormattedFile();
        // Said only once both files hold the cue: a failure reaches fail() first.
        docs.waitForSaves();
        say(QByteArray::number(n));
    }
    return 0;
}
