/*
 * Switches the program to another video in a fixed order of steps and ties the open button to the
 * outcome. A step that throws ends the sequence before the button is disabled; a failure the
 * player reports later is picked up by followPlayer, which has to be called repeatedly for that.
 */
#include "subtitles/VideoOpener.h"

#include <QAbstractButton>
#include <QFile>

#include "capture/CaptureCycle.h"
#include "capture/CaptureState.h"
#include "common/Errors.h"
#include "player/MediaPlayer.h"
#include "subtitles/Reopen.h"
#include "subtitles/SubtitleDocuments.h"
#include "subtitles/SubtitleFiles.h"

VideoOpener::VideoOpener(MediaPlayer& player, CaptureState& state, SubtitleDocuments& docs,
                         CaptureCycle& cycle, Reopen& reopen, QAbstractButton* openButton,
                         QAbstractButton* startTimeButton, std::function<QString()> chooseFile)
    : m_player(player),
      m_state(state),
      m_docs(docs),
      m_cycle(cycle),
      m_reopen(reopen),
      m_openButton(openButton),
      m_startTimeButton(startTimeButton),
      m_chooseFile(std::move(chooseFile))
{
}

void VideoOpener::OpenButtonClick()
{
    const QString path = m_chooseFile();
    if (!path.isEmpty())
        open(path);
}

void VideoOpener::open(const QString& path)
{
    // What was done stays done; the open button stays enabled.
    RunDropped([&] { openSteps(path); });
}

void VideoOpener::followPlayer()
{
    // Does nothing while the button is enabled, so the player is asked only after an open has gone
    // through.
    if (!m_openButton->isEnabled() && m_player.openFailed())
        m_openButton->setEnabled(true);
}

void VideoOpener::openSteps(const QString& path)
{
    m_player.setUrl(path);
    m_player.stop();
    // The names must be set before the subtitle path is derived from them below.
    SetVideoNames(m_state, path);
    m_docs.clear();
    m_cycle.ResetCapture();
    m_startTimeButton->setFocus();
    m_state.SubtitlePath = FormattedSubtitlePath(m_state);
    if (QFile::exists(m_state.SubtitlePath))
        m_reopen.OfferExistingSubtitle();
    m_openButton->setEnabled(false);
}
