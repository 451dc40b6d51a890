#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "app/CaptureView.h"
#include "capture/CaptureSession.h"
#include "capture/CaptureState.h"
#include "common/Errors.h"
#include "style/CurrentStyle.h"
#include "subtitles/CueListEditor.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/EditHistory.h"
#include "subtitles/Reopen.h"
#include "subtitles/SubtitleNames.h"
#include "subtitles/SubtitlePreview.h"

class AudioModule;
class CaptureCycle;
class GlobalHotKeys;
class MarkSettings;
class MediaPlayer;
class QAbstractButton;
class QTimer;
class QWidget;
class StyleStore;
class TFontOptionForm;
class TickClock;
class TimelineStrip;
class TransportKeys;
class UndoKeys;
class VideoAudio;
class VideoOpener;
class VideoPanelMenu;
enum class HotKey;

// What only the main window does, for the features to ask of it.
struct WindowServices {
    QWidget* window = nullptr;  // the parent of dialogs, menus and error boxes; its actions take the keys
    ErrorReport report;         // shown once the handler that raised it has ended
    YesNoQuestion ask;
    // Paints the position display where its text changed; says whether it painted it.
    std::function<bool()> paintPosition;
    std::function<void(HotKey)> pressHotKey;  // as the platform would deliver it
    // Another video, settled first as for a close.
    std::function<void(const QString& path)> openAnother;
};

// The main window's controls that the features read, write and listen to.
struct AppControls {
    CaptureControls capture;
    CueListControls cueList;
    QAbstractButton* OpenButton = nullptr;
    QAbstractButton* BitBtn1 = nullptr;  // font settings
    QAbstractButton* EditButton = nullptr;
    QAbstractButton* ContinueButton = nullptr;
    QWidget* Panel2 = nullptr;  // video panel, where its menu opens
    TimelineStrip* timeline = nullptr;
};

// One run of capturing: the documents, the style, the capture session and every feature over them,
// built and wired to each other in one place. The window builds its controls and hands them over; the
// features show themselves in them and take their clicks and keys.
class CaptureApp : public QObject {
public:
    // hotKeys may be null, where the keys are not wanted; audioModule too, where no video's sound is to be
    // analysed. The documents, the style and the session exist from here, as the window's controls are
    // built over them (the timeline strip shows the marks and cues); the features once attached.
    CaptureApp(MediaPlayer& player, GlobalHotKeys* hotKeys, const StyleStore& styleStore,
               AudioModule* audioModule, WindowServices window);
    ~CaptureApp() override;

    // Builds the features over the window's controls and wires them; the clock starts.
    void attach(const AppControls& controls);

    MediaPlayer& player() { return m_player; }
    // The capture state, one group per concern.
    SubtitleNames& names() { return m_names; }
    CueMarks& marks() { return m_session.marks(); }
    CaptureSession& session() { return m_session; }
    EditState& editState() { return m_edit; }
    DocumentPair& documents() { return m_docs; }
    // Undo and redo of commits, cue-list edits and restyles, and their keys.
    EditHistory& history() { return m_history; }
    UndoKeys& undoKeys() { return *m_undoKeys; }
    CaptureCycle& capture() { return *m_cycle; }
    VideoOpener& opener() { return *m_opener; }
    CueListEditor& editor() { return *m_editor; }
    Reopen& reopen() { return *m_reopen; }
    // The style new cues get, and the font settings dialog that shows and edits it.
    CurrentStyle& currentStyle() { return m_style; }
    TFontOptionForm& fontOptions() { return *m_fontOptions; }
    // The formatted subtitles drawn over the video, the cue being typed included.
    SubtitlePreview& preview() { return *m_preview; }
    // The open video's sound track, analysed in the background.
    VideoAudio& audio() { return *m_audio; }
    // The keys that pause, seek, change the speed and take back marks; the video panel's menu, which
    // lists them; the stored settings of where marks land.
    TransportKeys& transport() { return *m_transport; }
    VideoPanelMenu& videoPanelMenu() { return *m_videoPanelMenu; }
    MarkSettings& markSettings() { return *m_markSettings; }
    // Runs Timer1Timer and paints the position display when they are due.
    TickClock& clock() { return *m_clock; }

    // The window is up: no cue counted, no resume pending, the stored style read and the files' style
    // chosen.
    void startRun();
    void Timer1Timer();
    void BitBtn1Click();
    // An input method's composition is open in the cue box or the cue list.
    bool composing() const { return m_composing; }
    // The player goes first; no tick and no key reaches it after this.
    void release();
    bool released() const { return m_playerReleased; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireHandlers(const AppControls& controls);
    void createTransport(const AppControls& controls);
    void showTypedCue();

    MediaPlayer& m_player;
    GlobalHotKeys* m_hotKeys;
    const StyleStore& m_styleStore;
    AudioModule* m_audioModule;
    WindowServices m_window;
    SubtitleNames m_names;
    CaptureSession m_session;
    EditState m_edit;
    DocumentPair m_docs;
    CurrentStyle m_style;
    EditHistory m_history;
    std::unique_ptr<TFontOptionForm> m_fontOptions;  // goes before the style it shows
    std::unique_ptr<CaptureView> m_captureView;
    std::unique_ptr<CaptureCycle> m_cycle;
    std::unique_ptr<CueListEditor> m_editor;
    std::unique_ptr<Reopen> m_reopen;
    std::unique_ptr<VideoOpener> m_opener;
    std::unique_ptr<SubtitlePreview> m_preview;
    std::unique_ptr<MarkSettings> m_markSettings;
    // Children of the window, as the controls they serve.
    TransportKeys* m_transport = nullptr;
    UndoKeys* m_undoKeys = nullptr;
    VideoPanelMenu* m_videoPanelMenu = nullptr;
    TimelineStrip* m_timeline = nullptr;  // around the position: the cues, the marks, the playhead
    VideoAudio* m_audio = nullptr;        // the open video's sound track, analysed in the background
    TickClock* m_clock = nullptr;
    QTimer* m_typedPreview = nullptr;
    QObject* m_cueBox = nullptr;  // InputEdit, whose keys go to the capture cycle
    bool m_playerReleased = false;
    bool m_tickErrorShown = false;
    bool m_composing = false;
};
