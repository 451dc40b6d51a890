#pragma once

#include <QString>
#include <functional>

class CaptureCycle;
class MediaPlayer;
class QAbstractButton;
class SubtitleDocuments;
struct CaptureState;

// Opening a video: the player takes the file, the subtitle names are derived from it,
// the documents and the capture cycle start afresh.
class VideoOpener {
public:
    VideoOpener(MediaPlayer& player, CaptureState& state, SubtitleDocuments& docs, CaptureCycle& cycle,
                QAbstractButton* openButton, QAbstractButton* startTimeButton, std::function<QString()> chooseFile);

    // Asks for the video file; cancelling changes nothing.
    void OpenButtonClick();
    // Opens the chosen file. A failure ends the open where it happened, without a
    // message, and the open button stays enabled so the user can try again.
    void open(const QString& path);

private:
    void openSteps(const QString& path);
    void startAfresh();

    MediaPlayer& m_player;
    CaptureState& m_state;
    SubtitleDocuments& m_docs;
    CaptureCycle& m_cycle;
    QAbstractButton* m_openButton;
    QAbstractButton* m_startTimeButton;
    std::function<QString()> m_chooseFile;
};
