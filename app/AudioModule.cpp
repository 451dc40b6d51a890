/*
 * Binds a shared library at run time and hands out the analyses its exported functions create.
 * load() tries the candidate paths in order, checks the interface version before looking up either
 * factory function, and keeps both pointers for later calls. open() and openShots() go through
 * load() first, so callers need no set-up call.
 */
#include "app/AudioModule.h"

#include <QDir>

#include "app/FontAliases.h"
#include "common/Errors.h"

AudioModule::AudioModule(QStringList candidates) : m_candidates(std::move(candidates)) {}

AudioModule AudioModule::besideProgram()
{
    const QString file = QStringLiteral("libcuewright-audio.so");
    const QDir dir(ProgramDir());
    return AudioModule(
        {dir.absoluteFilePath(file),
         QDir::cleanPath(dir.absoluteFilePath(QStringLiteral(CUEWRIGHT_AUDIO_FROM_BIN "/") + file))});
}

void AudioModule::load()
{
    // m_open doubles as the loaded flag, so after a failed attempt the next call tries every
    // candidate again.
    if (!m_open) {
        QString why = QStringLiteral(u"找不到模块文件");
        for (const QString& candidate : m_candidates) {
            m_library.setFileName(candidate);
            if (m_library.load())
                break;
            // Only the last candidate's error is reported; the initial text survives only when the
            // list is empty.
            why = m_library.errorString();
        }
        if (!m_library.isLoaded())
            throw Failure(QStringLiteral(u"无法加载音频分析模块，不能分析语音：%1").arg(why));
        refuseAnotherVersion();
        const auto resolve = [this](const char* symbol) {
            QFunctionPointer function = m_library.resolve(symbol);
            if (!function)
                throw Failure(QStringLiteral(u"音频分析模块 %1 缺少 %2，版本不对")
                                  .arg(m_library.fileName(), QLatin1String(symbol)));
            return function;
        };
        m_openShots = reinterpret_cast<OpenShotAnalysisFunction>(resolve(OpenShotAnalysisSymbol));
        // Set last: if either lookup throws, m_open stays null and the module does not count as
        // loaded.
        m_open = reinterpret_cast<OpenAudioAnalysisFunction>(resolve(OpenAudioAnalysisSymbol));
    }
}

void AudioModule::refuseAnotherVersion()
{
    const auto version =
        reinterpret_cast<AudioInterfaceVersionFunction>(m_library.resolve(AudioInterfaceVersionSymbol));
    // A module without the version symbol counts as version 0.
    const int found = version ? version() : 0;
    if (found == AudioInterfaceVersion)
        return;
    const QString file = m_library.fileName();
    // After this the version pointer dangles; below it is only tested for null, never called.
    m_library.unload();
    const QString what =
        version ? QStringLiteral(u"接口版本为 %1").arg(found) : QStringLiteral(u"未标明接口版本");
    throw Failure(QStringLiteral(u"音频分析模块 %1 %2，本程序要求版本 %3，未加载，不能分析语音")
                      .arg(file, what)
                      .arg(AudioInterfaceVersion));
}

std::unique_ptr<AudioAnalysis> AudioModule::open(const QString& videoPath)
{
    load();
    std::unique_ptr<AudioAnalysis> analysis(m_open(videoPath));
    if (!analysis)
        throw Failure(QStringLiteral(u"无法启动音频分析，不能分析语音"));
    return analysis;
}

std::unique_ptr<ShotAnalysis> AudioModule::openShots(const QString& videoPath, const QString& cacheDir,
                                                     ShotReading reading)
{
    load();
    std::unique_ptr<ShotAnalysis> analysis(m_openShots(videoPath, cacheDir, reading));
    if (!analysis)
        throw Failure(QStringLiteral(u"无法启动镜头切换分析"));
    return analysis;
}
