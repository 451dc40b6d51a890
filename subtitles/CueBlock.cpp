#include "subtitles/CueBlock.h"

#include <QStringBuilder>

// Built with QStringBuilder (%): the lines are kept for the whole session, and a string grown by + keeps
// spare room, which nearly doubles what each time line holds.
QString TimeLine(const QString& startCode, const QString& endCode)
{
    return startCode % QLatin1String(" --> ") % endCode;
}

QStringList PlainCueBlock(int number, const QString& startCode, const QString& endCode,
                          const QString& cueText)
{
    return {QString::number(number), TimeLine(startCode, endCode), cueText, QString()};
}

QStringList FormattedCueBlock(int number, const QString& startCode, const QString& endCode,
                              const QString& cueText, const StylePair& pair, bool customStyleActive)
{
    return {QString::number(number), TimeLine(startCode, endCode),
            FormattedCueLine(pair, cueText, customStyleActive), QString()};
}
