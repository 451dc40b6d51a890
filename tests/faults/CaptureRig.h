#pragma once

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "app/CaptureView.h"
#include "capture/CaptureCycle.h"
#include "capture/CaptureSession.h"
#include "capture/CaptureState.h"
#include "style/CurrentStyle.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/EditHistory.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

// A capture session as the main window runs it, on any player: the real capture cycle and
// documents with the window's boxes showing the session, every reported error recorded instead of shown.
struct CaptureRig {
    CaptureRig(MediaPlayer& mediaPlayer, const QString& videoPath) : player(mediaPlayer)
    {
        SetVideoNames(names, videoPath);
        names.SubtitlePath = FormattedSubtitlePath(names);
        style.setDefaultPair();
        cycle.ResetCapture();
    }

    QString plainPath() const { return PlainSubtitlePath(names); }
    QString formattedPath() const { return names.SubtitlePath; }

    // F9, F10, the cue's text typed, Enter; the player is wherever the test has put it.
    void markStart() { cycle.StartTimeButtonClick(); }
    void markEnd() { cycle.EndTimeButtonClick(); }
    void typeAndCommit(const QString& text)
    {
        input.setText(text);
        cycle.InputEditKeyDown(Qt::Key_Return);
    }

    // What the file holds once the saves asked for have landed and their failures are in `reports`.
    QByteArray written(const QString& path)
    {
        docs.waitForSaves();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The errors reported so far, once the saves asked for have landed.
    const QStringList& settledReports()
    {
        docs.waitForSaves();
        return reports;
    }

    // What the window's status line shows.
    QString statusLine() const { return label2.text().trimmed(); }

    MediaPlayer& player;
    SubtitleNames names;
    CaptureSession session;
    CueMarks& marks = session.marks();
    EditState edit;
    CurrentStyle style;
    QStringList reports;
    DocumentPair docs{names, [this](const QString& message) { reports << message; }};
    QLineEdit edit1, edit2, input;
    QLabel label1, label2, reading;
    QPushButton start, end;
    CaptureView view{session,
                     CaptureControls{&edit1, &edit2, &input, &label1, &label2, &start, &end, &reading}};
    EditHistory history{docs, session, style};
    CaptureCycle cycle{player, session, edit, docs, style, history};
};
