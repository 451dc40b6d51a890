#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "subtitles/DocumentPair.h"

// What Debian's python3-srt, a reader of its own, makes of the two subtitle files of a video, once the
// saves of the documents written into them have landed.
struct SrtVerdict {
    QString difference;  // empty when both hold the same cues: numbers, times and the text under the markup
    QStringList plainCues;  // the plain file's cues, each "number start --> end text" (lines joined by |)
};

inline SrtVerdict JudgeSrtPair(DocumentPair& docs, const QString& formattedPath, const QString& plainPath)
{
    docs.waitForSaves();
    static const QString script = QStringLiteral(R"(
import re, srt, sys
def cues(path):
    try:
        return list(srt.parse(open(path, encoding='utf-8', newline='').read()))
    except Exception as error:
        print(f'{path} does not read: {error}')
        sys.exit(0)
def bare(text):
    return re.sub(r'\{[^}]*\}|<[^>]*>', '', text)
formatted, plain = cues(sys.argv[1]), cues(sys.argv[2])
def line(c):
    return f'{c.index} {srt.timedelta_to_srt_timestamp(c.start)} --> {srt.timedelta_to_srt_timestamp(c.end)} ' + c.content.replace('\n', '|')
if len(formatted) != len(plain):
    print(f'{len(formatted)} cues in the formatted file, {len(plain)} in the plain one')
for f, p in zip(formatted, plain):
    if (f.index, f.start, f.end, bare(f.content)) != (p.index, p.start, p.end, bare(p.content)):
        print(f'formatted "{line(f)}" but plain "{line(p)}"')
        break
print('--')
for c in plain:
    print(line(c))
)");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), script, formattedPath, plainPath});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList out =
        QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const qsizetype split = out.indexOf(QStringLiteral("--"));
    if (split < 0)
        return {out.join(u' '), {}};
    return {out.mid(0, split).join(u' '), out.mid(split + 1)};
}
