#pragma once

#include <QWidget>
#include <memory>

#include "app/CaptureApp.h"
#include "subtitles/CueListWidget.h"

class AudioModule;
class GlobalHotKeys;
class MediaPlayer;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class StyleStore;
class TimelineStrip;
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

    // The documents, the style, the capture session and every feature over them, shown in this
    // window's controls.
    CaptureApp& app() { return *m_app; }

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
    QPushButton* BitBtn1;      // font settings
    QLabel* Label6;            // "F9 plays"
    QFrame* Panel2 = nullptr;  // video panel
    QLabel* Label2;            // status line
    QLineEdit* Edit1;          // start time code
    QLineEdit* Edit2;          // end time code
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

private:
    void createControls();
    void FormShow();
    void FormResize();
    void FormClose();
    // Paints the position display where its text changed, and moves the timeline strip on; says whether
    // the display was painted.
    bool refreshPositionDisplay();
    QSize positionDisplaySize();
    void reportError(const QString& message);
    bool askYesNo(const QString& question);
    // What the window is about to leave behind: the whole run, or the open video.
    enum class Leaving { Window, Video };
    bool typedCueSettled(Leaving leaving);
    bool filesWrittenOrGivenUp(Leaving leaving);

    QWidget* m_videoWidget;
    GlobalHotKeys* m_hotKeys;
    bool m_focusOnlyTold = false;  // that the hot keys act only while the window is active
    std::unique_ptr<CaptureApp> m_app;
    TimelineStrip* m_timeline;  // around the position: the cues, the marks, the playhead
    QString m_paintedPosition;
    QString m_positionForm;  // the shown text with every digit a 0, as last measured
    QSize m_positionSize;
    bool m_positionDigitsEven = false;
    QStringList m_pendingReports;
    bool m_shown = false;
};
