// Reads the key presses that go to another program's window, at the same moment as that
// program, and logs the characters they carry: one line per run of characters, ended by the
// first other key (a key found unbound counts as a character, shown as U+FFFD). Nothing else runs here, so it
// reads each key at once; where it reads a typed run whole, the display delivered it whole, and a program
// that got less read it late.
#include <QString>

// After Qt's headers: Xlib defines names that Qt uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XSelectInput(display, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)), KeyPressMask);
    XSync(display, False);
    // The log appears once the server sends this program the window's keys.
    std::FILE* log = std::fopen(argv[2], "w");
    if (!log)
        return 2;
    std::string run;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
        } else if (event.type == KeyPress) {
            const KeySym sym = XLookupKeysym(&event.xkey, 0);
            // xdotool binds a character that no key carries as its Unicode keysym, 0x1000000 + the code
            // point.
            if ((sym & 0xFF000000) == 0x01000000) {
                const char32_t point = sym & 0xFFFFFF;
                run += QString::fromUcs4(&point, 1).toStdString();
            } else if (sym == NoSymbol) {
                run += "\uFFFD";  // a binding already taken back: the character was read too late here
            } else if (!run.empty()) {
                std::fprintf(log, "%s\n", run.c_str());
                std::fflush(log);
                run.clear();
            }
        }
    }
}
