#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "audio/AudioAnalysis.h"
#include "audio/ShotAnalysis.h"
#include "capture/MarkPlacement.h"

class AudioModule;
class MediaPlayer;
class QTimer;

// The analysis of the open video's sound track: started in the background once the player has opened
// the video, dropped when another video opens or the window closes. While it runs it is looked at a
// few times a second, which costs the GUI thread a few atomic reads.
class VideoAudio : public QObject {
    Q_OBJECT

public:
    // module: where analyses come from; none, and no video is analysed. progressed: more of the
    // envelope is in, or the analysis ended. notice: for the status line, once for each video: that
    // it has no envelope and why; empty at the next open, once it no longer holds.
    VideoAudio(const MediaPlayer& player, AudioModule* module, std::function<void()> progressed,
               std::function<void(const QString&)> notice, QObject* parent = nullptr);
    ~VideoAudio() override;

    // Drops the envelope of the video before and starts on this one once the player has opened it.
    void open(const QString& videoPath);
    // To be told whenever the player may have changed.
    void playerChanged();
    void drop();
    // The current video's analysis; null while there is none. Valid until the next open() or drop().
    const AudioAnalysis* analysis() const { return m_analysis.get(); }
    // Whether the shot changes are looked for too: only while a delivery profile is chosen, as they
    // take two cores for minutes. Switched on, it starts on the open video.
    void setFindShots(bool on);
    // The current video's shot changes; null while they are not looked for. Valid as analysis() is.
    const ShotAnalysis* shots() const { return m_shots.get(); }
    // The speech boundaries near a key press in the current video's envelope, for snapping marks;
    // none while it has no envelope, or not yet as far as the press.
    SpeechBoundaryLookup boundaries() const;

private:
    void start();
    void startShots();
    void look();
    void tell(const QString& notice);

    const MediaPlayer& m_player;
    AudioModule* m_module;
    std::function<void()> m_progressed;
    std::function<void(const QString&)> m_notice;
    bool m_told = false;  // a notice stands for the current video
    QString m_waiting;    // the video to analyse once the player has it open
    QString m_analysed;   // the video analysed since the player has it open
    bool m_findShots = false;
    std::unique_ptr<AudioAnalysis> m_analysis;
    std::unique_ptr<ShotAnalysis> m_shots;
    QTimer* m_look;
};
