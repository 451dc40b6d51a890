// For the end-to-end tests: makes the spoken corpus if need be and prints, as one line of JSON, the
// path of its noisy video and where the voice truly speaks in it (from the clean voice), in ms.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "audio/SpeechCorpus.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QJsonArray speech;
    for (const SpeechSegment& stretch : SpokenTruth())
        speech.append(QJsonArray{stretch.startMs, stretch.endMs});
    const QJsonObject corpus{{"video", SpokenVideoPath(SpokenTrack::Noisy)}, {"speech", speech}};
    std::printf("%s\n", QJsonDocument(corpus).toJson(QJsonDocument::Compact).constData());
    return 0;
}
