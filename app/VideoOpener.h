#pragma once

#include <QString>
#include <functional>

#include "common/Errors.h"

class CaptureCycle;
class MediaPlayer;
class QAbstractButton;
class QWidget;
class Reopen;
class DocumentPair;
struct SubtitleNames;

// Opening a video: the player takes the file, the subtitle names are derived from it,
// the documents and the capture cycle start afresh, and an existing subtitle file is
// offered for continuing.
class VideoOpener {
public:
    VideoOpener(MediaPlayer& player, SubtitleNames& names, DocumentPair& docs, CaptureCycle& cycle,
                Reopen& reopen, QAbstractButton* openButton, QWidget* cueBox,
                std::function<QString()> chooseFile, ErrorReport report);

    // Asks for the video file; cancelling changes nothing.
    void OpenButtonClick();
    // Asks for a video file; empty when the user cancels.
    QString chooseFile() const { return m_chooseFile(); }
    // Opens the chosen file. A failure ends the open where it happened, without a
    // message, and the open button stays enabled so the user can try again. Only a folder
    // where a subtitle file belongs is reported: every save would fail on it.
    void open(const QString& path);

    // After an open the player may still find the file unplayable: the user may then choose another.
    void followPlayer();
    // Told the path of each video the player has taken, before the rest of the open.
    void setOpenListener(std::function<void(const QString& path)> listener)
    {
        m_opened = std::move(listener);
    }

private:
    void openSteps(const QString& path);

    MediaPlayer& m_player;
    SubtitleNames& m_names;
    DocumentPair& m_docs;
    CaptureCycle& m_cycle;
    Reopen& m_reopen;
    QAbstractButton* m_openButton;
    QWidget* m_cueBox;  // where the keyboard goes once a video is open
    std::function<QString()> m_chooseFile;
    ErrorReport m_report;
    std::function<void(const QString& path)> m_opened;
};
