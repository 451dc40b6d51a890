#include <QApplication>
#include <clocale>

#include "app/ErrorBox.h"
#include "app/Unit1.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "common/Errors.h"
#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/StyleStore.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cuewright"));
    QApplication::setApplicationDisplayName(QStringLiteral("Subwright"));
    // mpv refuses to start under locales whose decimal separator is not a full stop.
    std::setlocale(LC_NUMERIC, "C");

    std::unique_ptr<MpvPlayer> player;
    try {
        player = std::make_unique<MpvPlayer>();
    } catch (const Failure& error) {
        ShowErrorBox(nullptr, error.message());
        return 1;
    }
    auto* video = new MpvVideoWidget(*player);
    const auto hotKeys = CreateGlobalHotKeys();
    const StyleStore styleStore = StyleStore::forCurrentUser();
    TForm1 form(*player, video, hotKeys.get(), styleStore);
    form.show();
    return app.exec();
}
