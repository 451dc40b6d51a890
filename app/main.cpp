#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <clocale>
#include <cstdio>

#include <unistd.h>

#include "app/AudioModule.h"
#include "app/CheckCommand.h"
#include "app/FontAliases.h"
#include "app/Language.h"
#include "app/SingleInstance.h"
#include "app/Termination.h"
#include "app/Unit1.h"
#include "app/VideoOpener.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "common/Log.h"
#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/StyleStore.h"

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Cuewright"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CUEWRIGHT_VERSION));
}

void describeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(u"边播放视频边制作 SRT 字幕。"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral(u"启动时打开的视频文件"),
                                 QStringLiteral("[FILE]"));
    parser.addOptions({
        {QStringLiteral("check"), QStringLiteral(u"按交付规范检查字幕文件的时间，每个问题一行，然后退出"),
         QStringLiteral("FILE.srt")},
        {QStringLiteral("video"), QStringLiteral(u"检查时按此视频的镜头切换和帧率"), QStringLiteral("VIDEO")},
        {QStringLiteral("profile"), QStringLiteral(u"检查所用的交付规范（默认为设置中的）"),
         QStringLiteral("NAME")},
    });
}

// --help, --version and --check answer on the terminal and end the process before anything needs a
// display. Everything else is read once the application object has taken Qt's own options.
void answerHelpAndVersion(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    UseProgramLanguage(app);
    QCommandLineParser parser;
    describeCommandLine(parser);
    (void)parser.parse(app.arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.isSet(QStringLiteral("check"))) {
        AudioModule module = AudioModule::besideProgram();
        std::exit(RunCheck({parser.value(QStringLiteral("check")), parser.value(QStringLiteral("video")),
                            parser.value(QStringLiteral("profile"))},
                           StyleStore::forCurrentUser(), module));
    }
}

// Said on standard error; where that is no terminal (started from the desktop's menu, say) no one reads
// it there, so it is shown in a box as well.
[[noreturn]] void refuseCommandLine(const char* program, const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(message));
    if (!isatty(fileno(stderr)))
        QMessageBox::critical(nullptr, QStringLiteral("Subwright"), message);
    std::exit(2);
}

// The video named on the command line, as an absolute path; empty when none is named.
// A wrong command line is refused, and the process ends.
QString videoFromCommandLine(const QCoreApplication& app, const char* program)
{
    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(app.arguments()))
        refuseCommandLine(program, parser.errorText());
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return {};
    const QFileInfo video(files.first());
    // Anything else that is there goes to the player, a pipe too: it may yet be written to.
    const QString problem = files.size() > 1      ? QStringLiteral(u"只能打开一个视频文件")
                            : !video.exists()     ? QStringLiteral(u"找不到视频文件")
                            : video.isDir()       ? QStringLiteral(u"这是文件夹，不是视频文件")
                            : !video.isReadable() ? QStringLiteral(u"没有读取视频文件的权限")
                                                  : QString();
    if (!problem.isEmpty())
        refuseCommandLine(program, problem + QStringLiteral(": ") + files.join(u' '));
    return video.absoluteFilePath();
}

}  // namespace

int main(int argc, char** argv)
{
    // What the desktop gave this start to bring a window forward; read before Qt may take it.
    const QByteArray activationToken = qgetenv("XDG_ACTIVATION_TOKEN");
    UseFontAliases(ProgramDir());
    answerHelpAndVersion(argc, argv);
    QApplication app(argc, argv);
    nameApplication();
    UseProgramLanguage(app);
    StartLog(DefaultLogPath());
    qCInfo(LogApp).noquote() << "Cuewright" << QCoreApplication::applicationVersion() << "started";
    const QString video = videoFromCommandLine(app, argv[0]);
    // A second start brings the running window to the front, hands over the video it names and ends.
    SingleInstance instance;
    if (!instance.claim()) {
        if (QGuiApplication::platformName() == QLatin1String("wayland") && activationToken.isEmpty())
            std::fprintf(stderr,
                         "Cuewright is already running, but its window cannot be brought to the front: "
                         "under Wayland the desktop allows that only with the activation token of a "
                         "start it launched, and this start has none (XDG_ACTIVATION_TOKEN).\n");
        return instance.summonRunning(activationToken, video) ? 0 : 1;
    }
    QApplication::setApplicationDisplayName(QStringLiteral("Subwright"));
    // The desktop matches the window to its entry (and so its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.cuewright.Cuewright"));
    // Drawn by Qt's SVG icon engine (libqt6svg6), which the package depends on.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/io.cuewright.Cuewright.svg")));
    // mpv refuses to start under locales whose decimal separator is not a full stop.
    std::setlocale(LC_NUMERIC, "C");

    // libmpv is loaded when the first video opens; a failure then shows in the status line.
    MpvPlayer player;
    auto* videoWidget = new MpvVideoWidget(player);
    const auto hotKeys = CreateGlobalHotKeys();
    const StyleStore styleStore = StyleStore::forCurrentUser();
    // Like libmpv, the audio analysis (and FFmpeg with it) is loaded when the first video opens.
    AudioModule audioModule = AudioModule::besideProgram();
    TForm1 form(player, videoWidget, hotKeys.get(), styleStore, &audioModule);
    form.show();
    const Termination termination(form.app().documents());
    instance.onSummon([&form](const QByteArray& token, const QString& handedOver) {
        BringToFront(form, token);
        // After the answer to the later start: the open may ask questions, which wait for the user.
        if (!handedOver.isEmpty())
            QTimer::singleShot(0, &form, [&form, handedOver] { form.openAnother(handedOver); });
    });
    // A video named on the command line opens as one chosen in the file dialog does, once the
    // window is up, so that the question about an existing subtitle file shows over it.
    if (!video.isEmpty())
        QTimer::singleShot(0, &form, [&form, video] { form.app().opener().open(video); });
    return app.exec();
}
