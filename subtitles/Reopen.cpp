#include "subtitles/Reopen.h"

#include <QFileInfo>

#include "capture/CaptureSession.h"
#include "capture/CaptureState.h"
#include "capture/TimeCode.h"
#include "common/Errors.h"
#include "common/Log.h"
#include "style/CurrentStyle.h"
#include "subtitles/CueListEditor.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/ReopenText.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

Reopen::Reopen(const SubtitleNames& names, CaptureSession& session, DocumentPair& docs, CueListEditor& editor,
               CurrentStyle& style, const StyleStore& store, YesNoQuestion ask,
               std::function<void(const QString&)> notice)
    : m_names(names),
      m_session(session),
      m_marks(session.marks()),
      m_docs(docs),
      m_editor(editor),
      m_style(style),
      m_store(store),
      m_ask(std::move(ask)),
      m_notice(std::move(notice))
{
}

void Reopen::OfferExistingSubtitle()
{
    if (m_ask(QStringLiteral(u"SRT字幕文件已存在，是否打开编辑？"))) {
        continueFile();
    } else {
        // Nothing the user made before is overwritten.
        RotateBackups(m_names);
        startNewFiles();
    }
}

void Reopen::continueFile()
{
    loadFile();
    m_marks.SeekPending = true;
    m_style.setCustomStyleActive(true);
    TakeLastCueTimes();
    m_session.setPositionText(m_session.endText());
    m_marks.ResumePosition = TimeCodeToSeconds(m_session.endText());
    // The next cue is numbered after every number present, a damaged last cue's included.
    m_marks.CueCount = m_docs.cues().highestNumber();
    // Cues committed next get the file's own prefix form, not the pair the run started with.
    // A style that cannot be read leaves the pair as it is, as a cue-text edit would; a file
    // without cues has no style, and goes on as a new file would.
    if (m_docs.cues().cues().empty())
        startNewFiles();
    else
        RunDropped(LogStyle(),
                   [this] { m_style.followDocument(m_docs.cues().firstCueFormattedLine(), m_store); });
}

// A damaged stored style is no reason to stop the open: the files go on without the custom style.
void Reopen::startNewFiles()
{
    RunDropped(LogStyle(), [this] { m_style.StartNewFiles(m_store); });
}

// No file is written meanwhile: the files stay as they are until the first change.
void Reopen::loadFile()
{
    const DocumentPair::LoadingGuard loading(m_docs);
    // Written back, the text would not be the file's: the file is kept as it is before it is changed.
    if (!m_docs.LoadFormattedFile())
        m_notice(QStringLiteral(u"字幕文件 %1 有无法识别的字符，修改前原文件将备份为 %2")
                     .arg(QFileInfo(m_names.SubtitlePath).fileName(),
                          QFileInfo(BackupPath(m_names.SubtitlePath)).fileName()));
    m_docs.plain().replaceText(m_docs.formatted().text());
    StripStyleMarkup();
    m_editor.EnterEditMode();
}

void Reopen::TakeLastCueTimes()
{
    const CueModel::Cue* last = m_docs.cues().lastTimedCue();
    const CueTimes codes = last ? TimeLineCodes(m_docs.formatted().lines()[last->timeLine])
                                : CueTimes{ZeroTimeCode, ZeroTimeCode};
    m_session.setStartText(codes.start);
    m_session.setEndText(codes.end);
    m_marks.ResumeStartText = m_session.endText();
}

void Reopen::StripStyleMarkup()
{
    m_docs.plain().replaceText(WithoutStyleMarkup(m_docs.formatted().text(), m_docs.plain().text()));
}
