#pragma once

#include <QString>

#include "style/StylePrefix.h"
#include "subtitles/DocumentPair.h"

// The n-th cue the save loop commits (n from 1): fixed times and a text with CJK characters,
// so a test can rebuild exactly what both files must hold after any number of cues.
inline void AppendLoopCue(DocumentPair& docs, int n, const StylePair& pair)
{
    const auto timeCode = [](qint64 ms) {
        const QChar zero(u'0');
        return QStringLiteral("%1:%2:%3,%4")
            .arg(ms / 3600000, 2, 10, zero)
            .arg(ms / 60000 % 60, 2, 10, zero)
            .arg(ms / 1000 % 60, 2, 10, zero)
            .arg(ms % 1000, 3, 10, zero);
    };
    const qint64 start = qint64(n) * 2000 + 1;
    docs.AppendCueBlock(n, timeCode(start), timeCode(start + 1500),
                        QStringLiteral(u"第%1句 line %1 字幕").arg(n), pair, false);
}
