#pragma once

#include <QString>

// The windows and the subtitle styles name Windows fonts (黑体, 楷体_GB2312, MS Sans Serif, …).
// The program ships a fontconfig file that maps them to installed look-alikes; pointing
// FONTCONFIG_FILE at it before the first font is matched makes Qt and the player's subtitle
// renderer resolve those names alike. Looks beside the program (the build tree), then in the
// installed data folder; returns the file taken, or an empty string when there is none.
QString UseFontAliases(const QString& programDir);

// The folder of the running program, known before any QCoreApplication exists; empty where
// the platform does not tell it this way (the mapping is then not needed: Windows has the fonts).
QString ProgramDir();
