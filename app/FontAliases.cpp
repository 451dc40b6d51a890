/*
 * Finds the program's folder and points fontconfig at the first alias file found from there.
 */
#include "app/FontAliases.h"

#include <QDir>
#include <QFileInfo>

QString UseFontAliases(const QString& programDir)
{
    // An empty path would make QDir mean the working directory.
    if (programDir.isEmpty())
        return {};
    const QDir dir(programDir);
    for (const QString& candidate : {QStringLiteral("cuewright-fonts.conf"),
                                     QStringLiteral(CUEWRIGHT_DATA_FROM_BIN "/cuewright-fonts.conf")}) {
        const QString path = dir.absoluteFilePath(candidate);
        if (QFileInfo::exists(path)) {
            const QString clean = QDir::cleanPath(path);
            qputenv("FONTCONFIG_FILE", QFile::encodeName(clean));
            return clean;
        }
    }
    return {};
}

QString ProgramDir()
{
#if defined(Q_OS_LINUX)
    // The link is resolved, so starting through a symlink still gives the real binary's folder.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
#else
    return {};
#endif
}
