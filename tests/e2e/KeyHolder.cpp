// Another program that holds F9: it grabs the key on the root window in every lock state, says
// "holding" on standard output once the server has granted every grab, and keeps them until killed.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cstdio>
#include <initializer_list>

namespace {
bool refused = false;

int noteRefusal(Display*, XErrorEvent* error)
{
    refused = refused || error->error_code == BadAccess;
    return 0;
}
}  // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XSetErrorHandler(noteRefusal);
    const Window root = DefaultRootWindow(display);
    const int code = XKeysymToKeycode(display, XK_F9);
    for (unsigned locks : {0u, unsigned(Mod2Mask), unsigned(LockMask), unsigned(Mod2Mask | LockMask)})
        XGrabKey(display, code, locks, root, False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);  // every grab answered, a refusal included
    if (refused)
        return 1;
    std::puts("holding");
    std::fflush(stdout);
    for (XEvent event;;)
        XNextEvent(display, &event);
}
