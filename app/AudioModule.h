#pragma once

#include <QLibrary>
#include <QStringList>
#include <memory>

#include "audio/AudioAnalysis.h"
#include "audio/ShotAnalysis.h"

// The audio analysis module, loaded at the first analysis asked of it, so that the program starts
// and idles without FFmpeg's libraries; once loaded it stays, as the code of every analysis lives in it.
class AudioModule {
public:
    // The module is the first of these files that loads.
    explicit AudioModule(QStringList candidates);
    // Beside the program (the build tree), then where it is installed.
    static AudioModule besideProgram();

    // Loads the module if it is not yet; throws Failure saying, in the user's words, why it cannot.
    void load();
    // Starts analysing this video's sound track; throws Failure saying, in the user's words, why
    // it cannot.
    std::unique_ptr<AudioAnalysis> open(const QString& videoPath);
    // Starts looking for this video's shot changes, or takes them from the cache in cacheDir; throws
    // Failure saying, in the user's words, why it cannot.
    std::unique_ptr<ShotAnalysis> openShots(const QString& videoPath, const QString& cacheDir,
                                            ShotReading reading);

private:
    // Unloads the module and throws Failure unless it reports this program's interface version.
    void refuseAnotherVersion();

    QStringList m_candidates;
    QLibrary m_library;
    OpenAudioAnalysisFunction m_open = nullptr;
    OpenShotAnalysisFunction m_openShots = nullptr;
};
