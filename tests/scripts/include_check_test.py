"""scripts/include-check.sh on a small tree laid out as the program's: the tree as it is passes, and
each include that breaks the layers, added to it, fails the check with a message that names it."""

import os
import shutil
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]

TREE = {
    "CMakeLists.txt": "add_library(cuewright_core STATIC)\nadd_library(cuewright_gui STATIC)\n",
    "common/CMakeLists.txt": "target_sources(cuewright_core PRIVATE Text.h Text.cpp)\n",
    "common/Text.h": "#pragma once\n\n#include <QString>\n#include <functional>\n",
    "common/Text.cpp": '#include "common/Text.h"\n',
    "player/CMakeLists.txt": "target_sources(cuewright_core PRIVATE MediaPlayer.h)\n"
    "target_sources(cuewright_gui PRIVATE MpvPlayer.h)\n",
    "player/MediaPlayer.h": '#include "common/Text.h"\n',
    "player/MpvPlayer.h": '#include <QObject>\n#include "player/MediaPlayer.h"\n',
    "capture/CMakeLists.txt": "target_sources(cuewright_core PRIVATE TimeCode.h)\n",
    "capture/TimeCode.h": '#include <QtCore/QStringList>\n#include "common/Text.h"\n',
    "style/CMakeLists.txt": "target_sources(cuewright_core PRIVATE\n  StylePrefix.h  # the prefixes\n  Restyle.h)\n"
    "target_sources(cuewright_gui PRIVATE FontOptionUnit.h)\n",
    "style/StylePrefix.h": '#include "capture/TimeCode.h"\n#include "player/MediaPlayer.h"\n',
    "style/Restyle.h": '#include "style/StylePrefix.h"\n',
    "style/FontOptionUnit.h": '#include <QDialog>\n#include <QtWidgets/QLineEdit>\n#include "style/Restyle.h"\n',
    "subtitles/CMakeLists.txt": "target_sources(cuewright_core PRIVATE CueModel.h)\n",
    "subtitles/CueModel.h": '#include "style/Restyle.h"\n#include "capture/TimeCode.h"\n',
    "app/CMakeLists.txt": "target_sources(cuewright_gui PRIVATE Unit1.cpp)\n",
    "app/Unit1.cpp": '#include <QWidget>\n#include "style/FontOptionUnit.h"\n#include "player/MpvPlayer.h"\n',
    "tests/Test.cpp": '#include "app/Unit1.h"\n',
}

# (what, file, line added at its top, expected in the message); None: the check passes.
CASES = [
    ("common on a subsystem", "common/Text.cpp", '#include "style/Restyle.h"', "common/Text.cpp:1: includes style/Restyle.h"),
    ("player on a subsystem", "player/MpvPlayer.h", '#include "style/Restyle.h"', "a layer above its own"),
    ("a subsystem on app", "style/FontOptionUnit.h", '#include "app/Unit1.h"', "a layer above its own"),
    ("style on subtitles", "style/Restyle.h", '#include "subtitles/CueModel.h"', "a layer above its own (subtitles)"),
    ("subtitles on the capture cycle", "subtitles/CueModel.h", '#include "capture/CaptureCycle.h"', "(capture)"),
    ("a shared leaf on its own folder", "capture/TimeCode.h", '#include "capture/CaptureCycle.h"', "(capture)"),
    ("a shared leaf on a subsystem", "capture/TimeCode.h", '#include "style/StylePrefix.h"', "(style)"),
    ("a widget header in the core", "style/StylePrefix.h", "#include <QLineEdit>", "<QLineEdit>, which is not of Qt Core"),
    ("a widget module path in the core", "capture/TimeCode.h", "#  include <QtWidgets/QWidget>", "not of Qt Core"),
    ("a GUI header in the core", "common/Text.cpp", "#include <QColor>", "<QColor>, which is not of Qt Core"),
    ("a core file on a GUI file", "style/Restyle.h", '#include "style/FontOptionUnit.h"', "which is not one"),
    ("a folder in no layer", "timeline/Strip.h", '#include "common/Text.h"', "timeline/ is in no layer"),
    ("an include of a folder in no layer", "app/Unit1.cpp", '#include "timeline/Strip.h"', "which is in no layer"),
    ("the capture cycle on subtitles and its leaf", "capture/CaptureCycle.h",
     '#include "subtitles/CueModel.h"\n#include "capture/TimeCode.h"', None),
    ("a widget header in the capture cycle", "capture/CaptureCycle.h", "#include <QLineEdit>",
     "a file of capture/ includes <QLineEdit>, which is not of Qt Core"),
    ("a GUI header in the capture cycle", "capture/CaptureCycle.cpp", "#include <QtGui/QColor>", "not of Qt Core"),
    ("a Qt Core header in the capture cycle", "capture/CaptureCycle.cpp", "#include <QString>", None),
    ("a widget header outside the core", "player/MpvPlayer.h", "#include <QWidget>", None),
    ("tests above everything", "tests/Test.cpp", '#include "timeline/Strip.h"', None),
]


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(CHECK, os.path.join(root, "scripts", "include-check.sh"))
        subprocess.run(["git", "init", "-q"], cwd=root, check=True)
        subprocess.run(["git", "add", "-A"], cwd=root, check=True)
        return subprocess.run(["bash", "scripts/include-check.sh"], cwd=root, capture_output=True, text=True)


def main():
    failures = []
    clean = run(TREE)
    if clean.returncode != 0:
        failures.append(f"the tree as it is: exit {clean.returncode}: {clean.stderr}")
    for what, path, line, expected in CASES:
        tree = dict(TREE)
        tree[path] = line + "\n" + tree.get(path, "")
        result = run(tree)
        if expected is None and result.returncode != 0:
            failures.append(f"{what}: refused: {result.stderr}")
        if expected is not None and (result.returncode == 0 or expected not in result.stderr):
            failures.append(f"{what}: exit {result.returncode}, wanted {expected!r} in: {result.stderr!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
