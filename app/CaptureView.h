#pragma once

class CaptureSession;
class QAbstractButton;
class QLabel;
class QLineEdit;

// The main window's controls that show the capture session.
struct CaptureControls {
    QLineEdit* Edit1 = nullptr;      // start box
    QLineEdit* Edit2 = nullptr;      // end box
    QLineEdit* InputEdit = nullptr;  // the cue's text
    QLabel* Label1 = nullptr;        // current-position display
    QLabel* Label2 = nullptr;        // status line
    QAbstractButton* StartTimeButton = nullptr;
    QAbstractButton* EndTimeButton = nullptr;
    // Beside the cue's text: its reading speed, longest line and length while it is typed and a
    // delivery profile is chosen; hidden otherwise.
    QLabel* ReadingLabel = nullptr;
};

// Shows the capture session in the window's controls, at once at every change; what the user types
// into the cue's box goes into the session.
class CaptureView {
public:
    CaptureView(CaptureSession& session, CaptureControls controls);

private:
    void render();

    CaptureSession& m_session;
    CaptureControls m_ui;
};
