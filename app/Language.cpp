#include "app/Language.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <cstring>

namespace {

// Debian's Qt 6.4 catalogue lacks the file kinds Qt 6 moved to a context of their own; the file
// dialog shows one in every row.
class FileKindTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        static const QHash<QByteArray, QString> kinds{
            {"Folder", QStringLiteral(u"文件夹")}, {"File", QStringLiteral(u"文件")},
            {"Drive", QStringLiteral(u"驱动器")},  {"Shortcut", QStringLiteral(u"快捷方式")},
            {"Unknown", QStringLiteral(u"未知")},
        };
        return qstrcmp(context, "QAbstractFileIconProvider") == 0 ? kinds.value(source) : QString();
    }
};

}  // namespace

void UseProgramLanguage(QCoreApplication& app)
{
#if defined(LC_MESSAGES)
    // The C library's texts follow LANGUAGE unless the message locale is plain C, so a C locale
    // becomes C.UTF-8 for messages (always there) and nothing else changes.
    qputenv("LANGUAGE", "zh_CN");
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
#endif

    // The kinds of files in the file dialog, from the MIME database, follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    QCoreApplication::installTranslator(new FileKindTranslator(&app));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
