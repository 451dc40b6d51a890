#include "subtitles/CueBlock.h"

QString TimeLine(const QString& startCode, const QString& endCode)
{
    return startCode + QStringLiteral(" --> ") + endCode;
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
