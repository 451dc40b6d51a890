#pragma once

#include <QStringList>

#include "capture/CaptureCycle.h"
#include "capture/CaptureSession.h"
#include "capture/CaptureState.h"
#include "capture/TimeCode.h"
#include "style/CurrentStyle.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/EditHistory.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"
#include "support/FakePlayer.h"

// The capture of a video's cues on the core alone, no application object and no widget: a fake player,
// the session, both documents saved beside the video in `folder`, the history and the cycle.
struct CoreCapture {
    explicit CoreCapture(const QString& folder)
    {
        SetVideoNames(names, folder + QStringLiteral("/talk.mp4"));
        names.SubtitlePath = FormattedSubtitlePath(names);
        style.setDefaultPair();
    }

    // The player at these seconds, its position string as it shows them.
    void at(double seconds)
    {
        player.position = seconds;
        player.positionString = TimeCodeFromSeconds(seconds).mid(3, 5);
    }

    FakePlayer player;
    SubtitleNames names;
    CaptureSession session;
    EditState edit;
    CurrentStyle style;
    QStringList reports;
    DocumentPair docs{names, [this](const QString& message) { reports << message; }};
    EditHistory history{docs, session, style};
    CaptureCycle cycle{player, session, edit, docs, style, history};
};
