#include "app/CheckCommand.h"

#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "app/AudioModule.h"
#include "common/Errors.h"
#include "subtitles/CueModel.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/TimingRules.h"

namespace {

void say(std::FILE* stream, const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

QString profileNames()
{
    QStringList names;
    for (const TimingProfile& profile : TimingProfiles())
        names << QLatin1String(profile.name);
    return names.join(QStringLiteral(u"、"));
}

// The timed cues of the file in document order, numbered as the file numbers them (by their place
// where it does not); a cue whose time line does not read is a finding of its own.
std::vector<TimedCue> readCues(const QString& text, std::vector<TimingFinding>& unreadable)
{
    CueModel model;
    model.plain().replaceText(text);
    model.follow();
    std::vector<TimedCue> cues;
    const QStringList& lines = model.plain().lines();
    int place = 0;
    for (const CueModel::Cue& cue : model.cues()) {
        ++place;
        const int number = cue.number >= 0 ? cue.number : place;
        if (!cue.timed) {
            unreadable.push_back({number, QStringLiteral(u"时间行"), QStringLiteral(u"无法读取时间")});
            continue;
        }
        const qsizetype firstText = cue.timeLine + 1;
        cues.push_back({number, cue.start, cue.end, lines.mid(firstText, cue.last - firstText + 1)});
    }
    return cues;
}

// The video's frame rate and shot changes, looked for now where the cache does not have them yet.
struct VideoTiming {
    double frameRate = DefaultFrameRate;
    std::vector<long long> shots;
};

VideoTiming videoTiming(const QString& videoPath, AudioModule& module)
{
    if (videoPath.isEmpty())
        return {};
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Cuewright");
    const std::unique_ptr<ShotAnalysis> analysis =
        module.openShots(videoPath, cache, ShotReading::Foreground);
    // Nothing else to do meanwhile; a look a tenth of a second costs nothing beside the decoding.
    while (analysis->running())
        QThread::msleep(100);
    if (analysis->state() != ShotState::Complete || !(analysis->frameRate() > 0))
        throw Failure(QStringLiteral(u"无法读取视频 %1 的画面，找不到镜头切换").arg(videoPath));
    return {analysis->frameRate(), analysis->shotChanges()};
}

}  // namespace

int RunCheck(const CheckRequest& request, const StyleStore& settings, AudioModule& module)
{
    const TimingProfile* profile =
        request.profileName.isEmpty() ? ReadTimingProfile(settings) : FindTimingProfile(request.profileName);
    if (!profile) {
        say(stderr,
            request.profileName.isEmpty()
                ? QStringLiteral(u"设置中没有选择交付规范，请用 --profile 指定：%1").arg(profileNames())
                : QStringLiteral(u"没有名为 %1 的交付规范，可用：%2")
                      .arg(request.profileName, profileNames()));
        return 2;
    }
    QString text;
    VideoTiming video;
    try {
        text = LoadSubtitleText(request.subtitlePath).text;
        video = videoTiming(request.videoPath, module);
    } catch (const Failure& error) {
        say(stderr, error.message());
        return 2;
    }
    std::vector<TimingFinding> findings;
    const std::vector<TimedCue> cues = readCues(text, findings);
    const std::vector<TimingFinding> broken = CheckTiming(*profile, cues, video.frameRate, video.shots);
    findings.insert(findings.end(), broken.begin(), broken.end());
    std::stable_sort(findings.begin(), findings.end(),
                     [](const TimingFinding& a, const TimingFinding& b) { return a.cue < b.cue; });
    for (const TimingFinding& finding : findings)
        say(stdout, FindingLine(finding));
    return findings.empty() ? 0 : 1;
}
