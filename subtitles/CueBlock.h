#pragma once

#include <QStringList>

#include "style/StylePrefix.h"

// "start --> end": 29 characters for two 12-character time codes.
QString TimeLine(const QString& startCode, const QString& endCode);

// The four lines of a cue in the plain cue list: number, time line, text as typed, empty line.
QStringList PlainCueBlock(int number, const QString& startCode, const QString& endCode,
                          const QString& cueText);

// The same cue in the formatted document: its text line carries the style prefix.
QStringList FormattedCueBlock(int number, const QString& startCode, const QString& endCode,
                              const QString& cueText, const StylePair& pair, bool customStyleActive);
