#include "app/CaptureApp.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "app/ErrorBox.h"
#include "app/FontOptionUnit.h"
#include "app/TimelineStrip.h"
#include "app/TransportKeys.h"
#include "app/UndoKeys.h"
#include "app/VideoAudio.h"
#include "app/VideoOpener.h"
#include "app/VideoPanelMenu.h"
#include "capture/CaptureCycle.h"
#include "capture/MarkSettings.h"
#include "capture/TickClock.h"
#include "common/Text.h"
#include "player/MediaPlayer.h"
#include "subtitles/CueListWidget.h"

CaptureApp::CaptureApp(MediaPlayer& player, GlobalHotKeys* hotKeys, const StyleStore& styleStore,
                       AudioModule* audioModule, WindowServices window)
    : m_player(player),
      m_hotKeys(hotKeys),
      m_styleStore(styleStore),
      m_audioModule(audioModule),
      m_window(std::move(window)),
      m_docs(m_names, m_window.report),
      m_history(m_docs, m_session, m_style),
      m_fontOptions(std::make_unique<TFontOptionForm>(
          m_style, styleStore, m_docs, m_history,
          [this](const QString& message) { ShowErrorBox(m_fontOptions.get(), message); }, m_window.window))
{
}

CaptureApp::~CaptureApp() = default;

void CaptureApp::attach(const AppControls& controls)
{
    QWidget* window = m_window.window;
    m_timeline = controls.timeline;
    m_captureView = std::make_unique<CaptureView>(m_session, controls.capture);
    m_cycle = std::make_unique<CaptureCycle>(m_player, m_session, m_edit, m_docs, m_style, m_history);
    m_preview = std::make_unique<SubtitlePreview>(m_player, m_docs);
    m_editor =
        std::make_unique<CueListEditor>(m_player, m_session, m_edit, m_docs, m_history, controls.cueList,
                                        m_style, m_styleStore, [this] { m_cycle->showStatus(); });
    m_reopen =
        std::make_unique<Reopen>(m_names, m_session, m_docs, *m_editor, m_style, m_styleStore, m_window.ask,
                                 [this](const QString& notice) { m_cycle->setCaptureNotice(notice); });
    m_opener = std::make_unique<VideoOpener>(
        m_player, m_names, m_docs, *m_cycle, *m_reopen, controls.OpenButton, controls.capture.InputEdit,
        [window] { return QFileDialog::getOpenFileName(window); }, m_window.report);
    // The sound track's analysis, from each open to the next or the close. That there is none is a
    // notice in the status line: capture goes on as without it.
    m_audio = new VideoAudio(
        m_player, m_audioModule, [this] { m_timeline->follow(); },
        [this](const QString& notice) { m_cycle->setCaptureNotice(notice); }, window);
    m_opener->setOpenListener([this](const QString& path) { m_audio->open(path); });
    m_timeline->setAudio([this] { return m_audio->analysis(); });
    m_timeline->setShots([this] { return m_audio->shots(); });
    m_cycle->setSpeechBoundaries(m_audio->boundaries());
    m_cycle->setShots([this] { return m_audio->shots(); });
    wireHandlers(controls);
    createTransport(controls);
}

void CaptureApp::wireHandlers(const AppControls& controls)
{
    QWidget* window = m_window.window;
    const CaptureControls& ui = controls.capture;
    // The tick rests while nothing plays and nothing is pending, and while playing waits for as long as
    // it can: until the loop's turn, a resume pending (at once) or a preview cue's start or end. The
    // player, a time box that changes (the tick tidies them), a document, the typed cue or an input
    // wake it.
    const auto tick = [this] { Timer1Timer(); };
    m_clock = new TickClock(m_player, tick, window);
    m_clock->addDueTime([this] { return m_cycle->tickNeededAt(); });
    m_clock->addPending([this] { return m_cycle->resumePending(); });
    m_clock->addDueTime([this] { return m_preview->changesAt(); });
    m_clock->setDisplay(window, m_window.paintPosition);
    const auto reported = [window](auto handler) {
        return [window, handler] { RunReported(window, handler); };
    };
    connect(ui.StartTimeButton, &QAbstractButton::clicked, this,
            reported([this] { m_cycle->StartTimeButtonClick(); }));
    connect(ui.EndTimeButton, &QAbstractButton::clicked, this,
            reported([this] { m_cycle->EndTimeButtonClick(); }));
    // After the end mark's own handler, which connected first and so runs first.
    // A burst of keys makes one preview: each makes the player draw the frame again.
    m_typedPreview = new QTimer(window);
    m_typedPreview->setSingleShot(true);
    m_typedPreview->setInterval(20);
    connect(m_typedPreview, &QTimer::timeout, this, reported([this] { showTypedCue(); }));
    connect(ui.EndTimeButton, &QAbstractButton::clicked, m_typedPreview, qOverload<>(&QTimer::start));
    connect(ui.InputEdit, &QLineEdit::textChanged, m_typedPreview, qOverload<>(&QTimer::start));
    // Each change costs the preview what it changed, so it is shown with the save.
    m_docs.setChangeListener([this, window] {
        RunReported(window, [this] { m_preview->documentChanged(); });
        m_clock->wake();
        m_timeline->follow();
    });
    connect(controls.OpenButton, &QAbstractButton::clicked, this, [this] { m_opener->OpenButtonClick(); });
    connect(controls.EditButton, &QAbstractButton::clicked, this,
            reported([this] { m_editor->EditButtonClick(); }));
    connect(controls.ContinueButton, &QAbstractButton::clicked, this,
            reported([this] { m_editor->ContinueButtonClick(); }));
    for (QAbstractButton* editing : {controls.EditButton, controls.ContinueButton})
        connect(editing, &QAbstractButton::clicked, this, [this] { m_cycle->showReading(); });
    CueListWidget* UserRichEdit = controls.cueList.UserRichEdit;
    const auto keyHandler = [this, window](int* key) {
        RunReported(window, [this, key] { m_editor->UserRichEditKeyDown(*key); });
    };
    connect(UserRichEdit, &CueListWidget::keyDown, this, keyHandler);
    connect(UserRichEdit, &CueListWidget::keyUp, this, keyHandler);
    connect(UserRichEdit, &CueListWidget::mouseDown, this,
            reported([this] { m_editor->UserRichEditMouseDown(); }));
    connect(UserRichEdit, &CueListWidget::mouseUp, this,
            reported([this] { m_editor->UserRichEditMouseDown(); }));
    m_docs.setPlainEditSync([this] { m_editor->plainListChanged(); });
    connect(controls.BitBtn1, &QAbstractButton::clicked, this, reported([this] { BitBtn1Click(); }));
    m_player.setChangeListener([this] {
        m_clock->wake();
        m_audio->playerChanged();
    });
    connect(ui.Edit1, &QLineEdit::textChanged, m_clock, &TickClock::wake);
    connect(ui.Edit2, &QLineEdit::textChanged, m_clock, &TickClock::wake);
    m_cueBox = ui.InputEdit;
    ui.InputEdit->installEventFilter(this);
    UserRichEdit->installEventFilter(this);
    m_editor->setKeyboardHeld([this] { return m_composing; });
    // A handler reads what the tick keeps (the position display): as fresh as if it ran every millisecond.
    m_clock->watchInput([window](const QObject* watched) {
        return watched->isWidgetType() && static_cast<const QWidget*>(watched)->window() == window;
    });
    m_clock->start();
}

// Beyond the F-keys: nothing here changes what they, the buttons or the files do while unused.
void CaptureApp::createTransport(const AppControls& controls)
{
    QWidget* window = m_window.window;
    m_markSettings = std::make_unique<MarkSettings>(m_styleStore, *m_cycle);
    // The shot changes are looked for only where a delivery profile will use them.
    m_markSettings->onTimingProfile([this](const TimingProfile* profile) { m_audio->setFindShots(profile); });
    m_transport = new TransportKeys(window, m_player, *m_cycle, m_styleStore, [this] {
        m_typedPreview->start();  // marks taken back end the typed cue's preview
        m_cycle->showStatus();
    });
    // F8 goes back to the last commit: the marks made since are no longer there to take back.
    connect(controls.ContinueButton, &QAbstractButton::clicked, this, [this] { m_cycle->ForgetMarks(); });
    const auto chooseAnother = [this] {
        if (const QString path = m_opener->chooseFile(); !path.isEmpty())
            m_window.openAnother(path);
    };
    // An undone commit's cue is typed again, and shown over the video as such.
    m_undoKeys = new UndoKeys(window, *m_cycle, controls.capture.InputEdit, controls.cueList.UserRichEdit,
                              [this] { m_typedPreview->start(); });
    m_videoPanelMenu = new VideoPanelMenu(chooseAnother, *m_undoKeys, m_hotKeys, m_window.pressHotKey,
                                          *m_transport, m_player, *m_markSettings, m_styleStore, window);
    QWidget* Panel2 = controls.Panel2;
    Panel2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel2, &QWidget::customContextMenuRequested, this,
            [this, Panel2](const QPoint& at) { m_videoPanelMenu->popup(Panel2->mapToGlobal(at)); });
}

bool CaptureApp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::InputMethod)
        m_composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
    if (watched == m_cueBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        RunReported(m_window.window, [this, key] { m_cycle->InputEditKeyDown(key); });
    }
    return QObject::eventFilter(watched, event);
}

void CaptureApp::Timer1Timer()
{
    // While a tick's error is on screen no further tick runs, or a failing player would
    // stack up one message box per millisecond.
    if (m_playerReleased || m_tickErrorShown)
        return;
    try {
        m_cycle->Timer1Timer();
        m_opener->followPlayer();
        m_preview->followPosition();  // after the loop's jump back, so it shows at once
    } catch (const Failure& error) {
        m_tickErrorShown = true;
        ShowErrorBox(m_window.window, error.message());
        m_tickErrorShown = false;
    }
}

void CaptureApp::startRun()
{
    m_session.marks().CueCount = 0;
    m_session.marks().SeekPending = false;
    m_style.setCustomStyleActive(false);
    // A damaged stored style, or settings that cannot be written, are reported once the window is up
    // (a box opened here would stand before it), yet the run still starts with the default style.
    RunReported(m_window.report,
                [this] { m_style.StyleStartup(m_docs.cues().firstCueFormattedLine(), m_styleStore); });
    m_style.setDefaultPair();
    RunReported(m_window.report, [this] { m_style.StartNewFiles(m_styleStore); });
}

void CaptureApp::BitBtn1Click()
{
    m_fontOptions->exec();
    m_typedPreview->start();  // a cue being typed takes the new style
}

void CaptureApp::showTypedCue()
{
    if (m_session.phase() == CapturePhase::Typing && !m_session.cueText().isEmpty())
        m_preview->typing(TrimBlanks(m_session.startText()), TrimBlanks(m_session.endText()),
                          FormattedCueLine(m_style.pair(), m_session.cueText(), m_style.CustomStyleActive()));
    else
        m_preview->typingEnded();
    m_clock->wake();  // the cues shown may change sooner now
}

void CaptureApp::release()
{
    if (m_playerReleased)
        return;
    // The released flag keeps a later tick or a queued hot key away from the player.
    m_playerReleased = true;
    m_clock->stop();
    m_audio->drop();
    m_player.release();
}
