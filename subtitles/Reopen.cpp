#include "subtitles/Reopen.h"

#include <QLabel>
#include <QLineEdit>

#include "capture/CaptureState.h"
#include "capture/TimeCode.h"
#include "common/Errors.h"
#include "style/CurrentStyle.h"
#include "subtitles/CueListEditor.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/ReopenText.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

Reopen::Reopen(const SubtitleNames& names, CueMarks& marks, DocumentPair& docs, CueListEditor& editor,
               CurrentStyle& style, const StyleStore& store, ReopenControls controls, YesNoQuestion ask)
    : m_names(names),
      m_marks(marks),
      m_docs(docs),
      m_editor(editor),
      m_style(style),
      m_store(store),
      m_ui(controls),
      m_ask(std::move(ask))
{
}

void Reopen::OfferExistingSubtitle()
{
    if (m_ask(QStringLiteral(u"SRT字幕文件已存在，是否打开编辑？"))) {
        continueFile();
    } else {
        // Nothing the user made before is overwritten.
        RotateBackups(m_names);
        m_style.setCustomStyleActive(false);
    }
}

void Reopen::continueFile()
{
    loadFile();
    m_marks.SeekPending = true;
    m_style.setCustomStyleActive(true);
    TakeLastCueTimes();
    m_ui.Label1->setText(m_ui.Edit2->text());
    m_ui.Label1->adjustSize();
    m_marks.ResumePosition = TimeCodeToSeconds(m_ui.Edit2->text());
    m_marks.CueCount = LastCueNumber(m_docs.formatted().lines());
    // Cues committed next get the file's own prefix form, not the pair the run started with.
    // A style that cannot be read leaves the pair as it is, as a cue-text edit would; a file
    // without cues has no style, and goes on as a new file would.
    if (m_marks.CueCount == 0)
        m_style.setCustomStyleActive(false);
    else
        RunDropped([this] { m_style.followDocument(m_docs.formatted().lines(), m_store); });
}

// No file is written meanwhile: the files stay as they are until the first change.
void Reopen::loadFile()
{
    const DocumentPair::LoadingGuard loading(m_docs);
    m_docs.LoadFormattedFile();
    m_docs.plain().replaceText(m_docs.formatted().text());
    StripStyleMarkup();
    m_editor.EnterEditMode();
}

void Reopen::TakeLastCueTimes()
{
    const CueTimes last = LastCueTimes(m_docs.formatted().lines());
    m_ui.Edit1->setText(last.start);
    m_ui.Edit2->setText(last.end);
    m_marks.ResumeStartText = m_ui.Edit2->text();
}

void Reopen::StripStyleMarkup()
{
    m_docs.plain().replaceText(WithoutStyleMarkup(m_docs.formatted().text(), m_docs.plain().text()));
}
