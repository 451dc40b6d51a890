#pragma once

#include <QWidget>
#include <memory>

#include "capture/CaptureSession.h"
#include "capture/CaptureState.h"
#include "style/CurrentStyle.h"
#include "subtitles/CueListWidget.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/EditHistory.h"
#include "subtitles/SubtitleNames.h"
#include "subtitles/SubtitlePreview.h"

class AudioModule;
class CaptureCycle;
class CaptureView;
class CueListEditor;
class GlobalHotKeys;
class MarkSettings;
class MediaPlayer;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class Reopen;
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

// The main window. Its controls keep their designer names; places and sizes are absolute,
// so nothing moves or grows with the window.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // videoWidget shows the player's picture inside the video panel; tests pass none.
    // hotKeys may be null, where the keys are not wanted; audioModule too, where no video's sound is
    // to be analysed.
    TForm1(MediaPlayer& player, QWidget* videoWidget, GlobalHotKeys* hotKeys, const StyleStore& styleStore,
           AudioModule* audioModule = nullptr);
    ~TForm1() override;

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

    // A press of a system-wide hot key: the click on its button.
    void WMHotKey(HotKey key);
    // Another video, from the video panel's menu or from a later start: a typed cue and files that missed
    // their last change are settled first, as for a close, and then it opens as the first did. Where the
    // user chooses to stay, nothing changes.
    void openAnother(const QString& path);

    QFrame* Panel1;  // the window's whole face, every control on it
    QLabel* Label5;  // logo
    QLabel* Label7;  // tagline
    QLabel* Label8;  // version
    QLabel* Label4;  // caption of the position display
    QLabel* Label1;  // current position
    QPushButton* OpenButton;
    QPushButton* BitBtn1;  // font settings
    QLabel* Label6;        // "F9 plays"
    QFrame* Panel2;        // video panel
    QLabel* Label2;        // status line
    QLineEdit* Edit1;      // start time code
    QLineEdit* Edit2;      // end time code
    QPushButton* StartTimeButton;
    QPushButton* EndTimeButton;
    QLineEdit* InputEdit;         // the cue's text
    QLabel* ReadingLabel;         // the cue's reading speed, over its box, while a delivery profile is chosen
    QFrame* Panel3;               // help panel
    QPlainTextEdit* Memo1;        // help text
    CueListWidget* UserRichEdit;  // the plain cue list, shown while editing
    QLabel* Label3;               // footer
    QPushButton* EditButton;
    QPushButton* ContinueButton;
    QTimer* Timer1;  // the tick: position, preview loop, resume; the clock owns and schedules it

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void wireHandlers();
    void createTransport();
    void FormShow();
    void FormResize();
    void FormClose();
    void Timer1Timer();
    // Paints the position display where its text changed, and moves the timeline strip on; says whether
    // the display was painted.
    bool refreshPositionDisplay();
    QSize positionDisplaySize();
    void BitBtn1Click();
    void showTypedCue();
    void reportError(const QString& message);
    bool askYesNo(const QString& question);
    // What the window is about to leave behind: the whole run, or the open video.
    enum class Leaving { Window, Video };
    bool typedCueSettled(Leaving leaving);
    bool filesWrittenOrGivenUp(Leaving leaving);

    MediaPlayer& m_player;
    QWidget* m_videoWidget;
    GlobalHotKeys* m_hotKeys;
    bool m_focusOnlyTold = false;  // that the hot keys act only while the window is active
    const StyleStore& m_styleStore;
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
    TransportKeys* m_transport = nullptr;
    UndoKeys* m_undoKeys = nullptr;
    VideoPanelMenu* m_videoPanelMenu = nullptr;
    TimelineStrip* m_timeline;  // around the position: the cues, the marks, the playhead
    VideoAudio* m_audio;        // the open video's sound track, analysed in the background
    TickClock* m_clock;         // runs Timer1Timer and paints the position display when they are due
    QTimer* m_typedPreview;
    QString m_paintedPosition;
    QString m_positionForm;  // the shown text with every digit a 0, as last measured
    QSize m_positionSize;
    bool m_positionDigitsEven = false;
    QStringList m_pendingReports;
    bool m_shown = false;
    bool m_playerReleased = false;
    bool m_tickErrorShown = false;
    bool m_composing = false;  // an input method's composition is open in the cue box or the cue list
};
