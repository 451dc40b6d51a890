#pragma once

#include <QStringList>

#include "style/StylePrefix.h"
#include "subtitles/CueBlock.h"

// A time code for a count of milliseconds.
inline QString BenchTimeCode(qint64 ms)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// The formatted lines of this many default-style cues, 2.5 s long and 3 s apart from firstMs on,
// as the capture cycle writes them.
inline QStringList BenchFormattedCues(int cues, qint64 firstMs = 3000)
{
    StylePair pair;
    pair.setDefault();
    QStringList lines;
    for (int i = 0; i < cues; ++i)
        lines += FormattedCueBlock(i + 1, BenchTimeCode(firstMs + i * 3000LL),
                                   BenchTimeCode(firstMs + i * 3000LL + 2500),
                                   QStringLiteral(u"第%1句字幕 subtitle").arg(i + 1), pair, false);
    return lines;
}
