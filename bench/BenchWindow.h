#pragma once

#include <QTemporaryDir>

#include "app/AudioModule.h"
#include "app/Unit1.h"
#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/StyleStore.h"

// The main window as the program builds it, the real player and its video widget and the audio module in it,
// with a settings folder of its own, shown: for the drivers that measure it on an X display.
struct BenchWindow {
    explicit BenchWindow(MpvPlayerOptions options = {}) : player(options) { form.show(); }

    QTemporaryDir config;
    MpvPlayer player;
    MpvVideoWidget* widget = new MpvVideoWidget(player);  // the window takes it
    StyleStore store{config.filePath(QStringLiteral("Cuewright.conf"))};
    AudioModule audio{{QStringLiteral(CUEWRIGHT_AUDIO_MODULE)}};
    TForm1 form{player, widget, nullptr, store, &audio};
};
