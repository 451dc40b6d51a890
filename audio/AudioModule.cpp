// The entry of the audio module, which the window loads at the first video it opens.
#include <QtGlobal>
#include <new>
#include <system_error>

#include "audio/AudioEnvelope.h"
#include "audio/ShotChanges.h"

extern "C" Q_DECL_EXPORT int CuewrightAudioInterfaceVersion()
{
    return AudioInterfaceVersion;
}

extern "C" Q_DECL_EXPORT AudioAnalysis* CuewrightOpenAudioAnalysis(const QString& videoPath)
{
    // Nothing thrown crosses the module's edge: without a thread there is simply no envelope.
    try {
        return new AudioEnvelope(videoPath);
    } catch (const std::system_error&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

extern "C" Q_DECL_EXPORT ShotAnalysis* CuewrightOpenShotAnalysis(const QString& videoPath,
                                                                 const QString& cacheDir, ShotReading reading)
{
    try {
        return new ShotReader(videoPath, cacheDir, reading);
    } catch (const std::system_error&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The names the loader looks up and the functions' types, checked here where both are defined.
static_assert(std::is_same_v<decltype(&CuewrightAudioInterfaceVersion), AudioInterfaceVersionFunction>);
static_assert(std::is_same_v<decltype(&CuewrightOpenAudioAnalysis), OpenAudioAnalysisFunction>);
static_assert(std::is_same_v<decltype(&CuewrightOpenShotAnalysis), OpenShotAnalysisFunction>);
