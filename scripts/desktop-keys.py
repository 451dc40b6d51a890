#!/usr/bin/python3
"""Which of the given keys the desktops of Debian bind by default: downloads their packages with
`apt-get download` (no install), unpacks them into a temporary folder and reads every shipped key
binding. Exits 1 when a desktop binds one of the keys.

Usage: scripts/desktop-keys.py KEY...   (keys as Qt writes them: Ctrl+P, Alt+Down, Escape, F9)
KWin (KDE Plasma) compiles its defaults in and ships no key file: see the README for those."""

import glob
import html
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse
import xml.etree.ElementTree as ET

PACKAGES = ["gsettings-desktop-schemas", "mutter-common", "gnome-shell-common", "gnome-settings-daemon-common",
            "plasma-workspace", "libxfce4ui-common", "cinnamon-desktop-data", "muffin-common", "marco-common",
            "mate-settings-daemon-common", "lxqt-globalkeys", "openbox-lxde-session", "openbox"]
MODIFIERS = {"shift": "Shift", "s": "Shift", "control": "Ctrl", "ctrl": "Ctrl", "primary": "Ctrl", "c": "Ctrl",
             "alt": "Alt", "a": "Alt", "mod1": "Alt", "super": "Super", "w": "Super", "mod4": "Super",
             "meta": "Meta", "m": "Meta", "hyper": "Hyper", "h": "Hyper"}
KEY_NAMES = {"page_up": "pageup", "prior": "pageup", "pgup": "pageup", "page_down": "pagedown", "next": "pagedown",
             "pgdown": "pagedown", "equal": "=", "minus": "-", "plus": "+", "esc": "escape"}
# xfwm4 reads these only while it moves or resizes a window; it grabs none of them system-wide.
XFWM_OPERATION_KEYS = {"cancel_key", "up_key", "down_key", "left_key", "right_key"}


def normalised(modifiers, key):
    return "+".join(sorted({MODIFIERS[m.lower()] for m in modifiers}) + [KEY_NAMES.get(key.lower(), key.lower())])


def accelerator(text):
    """A GTK accelerator such as <Primary><Alt>Left."""
    key = re.sub(r"<\w+>", "", text)
    return normalised(re.findall(r"<(\w+)>", text), key) if key else None


def bindings(root):
    """(key, file, what it does) for every binding found."""
    # The schemas of window managers and key daemons; the others' keys (a menu bar's F10) act inside an
    # application, never system-wide.
    for path in glob.glob(root + "/**/*.gschema.xml", recursive=True):
        if not re.search(r"keybindings|media-keys|marco|mutter|muffin|shell", os.path.basename(path)):
            continue
        for entry in ET.parse(path).iter("key"):
            default = entry.find("default")
            if entry.get("type") not in ("s", "as") or default is None or not default.text:
                continue
            for a, b in re.findall(r"'([^']*)'|\"([^\"]*)\"", default.text):
                key = accelerator(a or b) if re.fullmatch(r"(<\w+>)*\w+", a or b) else None
                if key:
                    yield key, path, entry.get("name")
    for path in glob.glob(root + "/**/rc.xml", recursive=True):
        for chain in re.findall(r'<keybind key="([^"]+)"', open(path, encoding="utf-8").read()):
            parts = chain.split()[0].split("-")  # the first of a chain is the one grabbed
            yield normalised(parts[:-1], parts[-1]), path, chain
    for path in glob.glob(root + "/**/xfce4-keyboard-shortcuts.xml", recursive=True):
        for name, value in re.findall(r'<property name="([^"]+)" type="string" value="([^"]*)"',
                                      open(path, encoding="utf-8").read()):
            key = accelerator(html.unescape(name))
            if key and value not in XFWM_OPERATION_KEYS:
                yield key, path, value
    for path in glob.glob(root + "/**/globalkeyshortcuts.conf", recursive=True):
        if os.path.isfile(path):
            for section in re.findall(r"^\[(.+)\.\d+\]", open(path, encoding="utf-8").read(), re.M):
                parts = urllib.parse.unquote(section).split("+")
                yield normalised(parts[:-1], parts[-1]), path, section
    for path in glob.glob(root + "/**/kglobalaccel/*.desktop", recursive=True):
        for line in re.findall(r"^X-KDE-Shortcuts=(.*)$", open(path, encoding="utf-8").read(), re.M):
            for shortcut in line.split(","):
                parts = shortcut.split("+")
                yield normalised(parts[:-1], parts[-1]), path, shortcut


def main(keys):
    work = tempfile.mkdtemp(prefix="desktop-keys-")
    subprocess.run(["apt-get", "download", *PACKAGES], cwd=work, check=True, stdout=subprocess.DEVNULL)
    for deb in sorted(glob.glob(work + "/*.deb")):
        print("read", os.path.basename(deb))
        subprocess.run(["dpkg-deb", "-x", deb, work + "/x"], check=True)
    found = list(bindings(work + "/x"))
    bound = False
    for key in keys:
        parts = key.split("+") if key != "Ctrl++" else ["Ctrl", "+"]
        wanted = normalised(parts[:-1], parts[-1])
        hits = [(path.replace(work + "/x", ""), what) for k, path, what in found if k == wanted]
        bound = bound or bool(hits)
        print(key, "bound by" if hits else "free", *hits)
    print(len(found), "bindings read")
    return 1 if bound else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
