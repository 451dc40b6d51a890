/*
 * Carries a chosen path through the fixed order of steps that make it the current video.
 * OpenButtonClick() and open() both end in openSteps(), which runs inside RunDropped(). The open
 * button is the shared state: it is switched off only when the steps run to their end, and
 * followPlayer() switches it on again if the player later reports failure.
 */
#include "app/VideoOpener.h"

#include <QAbstractButton>
#include <QFileInfo>

#include "capture/CaptureCycle.h"
#include "common/Errors.h"
#include "common/Log.h"
#include "player/MediaPlayer.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/Reopen.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

VideoOpener::VideoOpener(MediaPlayer& player, SubtitleNames& names, DocumentPair& docs, CaptureCycle& cycle,
                         Reopen& reopen, QAbstractButton* openButton, QWidget* cueBox,
                         std::function<QString()> chooseFile, ErrorReport report)
    : m_player(player),
      m_names(names),
      m_docs(docs),
      m_cycle(cycle),
      m_reopen(reopen),
      m_openButton(openButton),
      m_cueBox(cueBox),
      m_chooseFile(std::move(chooseFile)),
      m_report(std::move(report))
{
}

void VideoOpener::OpenButtonClick()
{
    const QString path = chooseFile();
    if (!path.isEmpty())
        open(path);
}

void VideoOpener::open(const QString& path)
{
    // What was done stays done; the open button stays enabled.
    RunDropped(LogSubtitles(), [&] { openSteps(path); });
}

void VideoOpener::followPlayer()
{
    if (!m_openButton->isEnabled() && m_player.openFailed())
        m_openButton->setEnabled(true);
}

void VideoOpener::openSteps(const QString& path)
{
    m_player.setUrl(path);
    if (m_opened)
        m_opened(path);
    // The listener has already run at this point, so it sees the subtitle names and documents of
    // the video before.
    m_player.stop();
    SetVideoNames(m_names, path);
    m_docs.clear();
    m_cycle.ResetCapture();
    m_cueBox->setFocus();
    m_names.SubtitlePath = FormattedSubtitlePath(m_names);
    // Both subtitle paths are checked before anything is offered. A path that does not exist yet
    // passes, as does a regular file; a folder ends the open here, with the button left as it was.
    for (const QString& subtitle : {m_names.SubtitlePath, PlainSubtitlePath(m_names)}) {
        const QFileInfo info(subtitle);
        if (info.exists() && !info.isFile()) {
            m_report(
                QStringLiteral(
                    u"无法使用字幕文件 "
                    u"%1：该位置已有一个文件夹（或其他非普通文件）。请将它移走或改名，然后重新打开视频。")
                    .arg(subtitle));
            return;
        }
    }
    if (QFileInfo(m_names.SubtitlePath).isFile())
        m_reopen.OfferExistingSubtitle();
    m_openButton->setEnabled(false);
}
