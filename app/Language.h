#pragma once

class QCoreApplication;

// The program speaks Chinese whatever the system's language, so Qt's own texts (standard
// buttons, the file and colour dialogs, the reasons inside error messages) are loaded in
// Chinese too. Without Qt's translation files installed they stay as Qt ships them.
void InstallQtTranslations(QCoreApplication& app);
