#include <QApplication>
#include <QTimer>
#include <clocale>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/ErrorBox.h"
#include "app/Unit1.h"
#include "app/hotkeys/GlobalHotKeys.h"
#include "common/Errors.h"
#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/StyleStore.h"

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // Sessions last hours, and the player's subtitle preview builds and drops a renderer at every
    // change: with one arena, large blocks mapped on their own and freed tops trimmed early,
    // that memory goes back to the system instead of piling up as fragments. Before any thread.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 16 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024);
#endif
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
#if defined(__GLIBC__)
    QTimer trim;
    QObject::connect(&trim, &QTimer::timeout, [] { malloc_trim(0); });
    trim.start(1000);
#endif
    return app.exec();
}
