#pragma once

class QCoreApplication;

// The program speaks Chinese whatever the system's language, so Qt's own texts (standard
// buttons, the file and colour dialogs, its reasons inside error messages) and the C library's
// (the system's reasons for a failed file operation) are asked for in Chinese too. Call right
// after the application object is made. Without the translation files texts stay as shipped.
void UseProgramLanguage(QCoreApplication& app);
