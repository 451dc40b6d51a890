// Asks the compositor for an xdg-activation token, as a launcher does for the program it starts, and prints
// it: the token a later start hands to the running window.
#include <wayland-client.h>
#include <cstdio>
#include <cstring>

#include "xdg-activation-v1-client.h"

namespace {

// Both are set by callbacks while main waits on the connection: activation stays null if the
// compositor does not announce the interface, and done ends the wait for the token.
xdg_activation_v1* activation = nullptr;
bool done = false;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}
// Does nothing but has to exist, since libwayland aborts on an event whose listener entry is null.
void globalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener{global, globalRemoved};

void tokenDone(void*, xdg_activation_token_v1*, const char* token)
{
    std::printf("%s\n", token);
    done = true;
}
const xdg_activation_token_v1_listener tokenListener{tokenDone};

}  // namespace

int main(int argc, char** argv)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, nullptr);
    // The compositor answers the roundtrip after announcing its globals, so a null activation
    // afterwards means that the interface is not offered.
    wl_display_roundtrip(display);
    if (!activation) {
        std::fprintf(stderr, "the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(token, &tokenListener, nullptr);
    // The application id is optional, but has to be set before the commit, which ends the token's
    // setup.
    if (argc > 1)
        xdg_activation_token_v1_set_app_id(token, argv[1]);
    xdg_activation_token_v1_commit(token);
    // Dispatching also sends the queued requests. If the connection breaks it returns -1, done
    // stays false and the exit code is 1.
    while (!done && wl_display_dispatch(display) != -1) {
    }
    wl_display_disconnect(display);
    return done ? 0 : 1;
}
