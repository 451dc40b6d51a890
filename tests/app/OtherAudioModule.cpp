// An audio module that is not this program's: built against another interface version
// (CUEWRIGHT_OTHER_VERSION), or from before modules carried one. The window must refuse it
// before it calls anything else; its analysis would end the test.
#include <QtGlobal>
#include <cstdlib>

#include "audio/AudioAnalysis.h"

#ifdef CUEWRIGHT_OTHER_VERSION
extern "C" Q_DECL_EXPORT int CuewrightAudioInterfaceVersion()
{
    return CUEWRIGHT_OTHER_VERSION;
}
#endif

extern "C" Q_DECL_EXPORT AudioAnalysis* CuewrightOpenAudioAnalysis(const QString&)
{
    std::abort();
}
