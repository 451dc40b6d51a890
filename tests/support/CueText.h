#pragma once

#include <QString>
#include <QStringList>

// A document's text whose cues have these text lines, numbered from 1, each a second after the last;
// a cue of several lines holds "\r\n".
inline QString CueDocumentText(const QStringList& texts)
{
    QString text;
    for (int i = 0; i < texts.size(); ++i)
        text +=
            QStringLiteral("%1\r\n00:00:0%1,000 --> 00:00:0%1,500\r\n%2\r\n\r\n").arg(i + 1).arg(texts[i]);
    return text;
}
