#!/usr/bin/env python3
"""Reads the #include lines of every source file and fails on one that runs up or across the
layers: the languages (language) know nothing above them; the core (parameters, radio_link) knows no window, no Qt and no front end; the kit
knows none of the program; the command line knows no window; Qt only in kit/qt; windows.h
and the other system headers of Windows only in the files that are Windows' own half.

  Layers.py [ROOT]     checks the tree at ROOT (default: this file's repository)
  Layers.py --self-test  checks that a planted wrong include of each kind is caught
"""
import os
import re
import sys
import tempfile

# Each folder of our own code, most specific first, with the folders it may include from.
LAYERS = [
    ("kit/qt", {"kit/qt", "kit", "language"}),
    ("kit/win32", {"kit/win32", "kit", "language"}),
    ("kit", {"kit", "language"}),
    ("language", {"language"}),
    ("parameters", {"parameters", "language"}),
    ("radio_link", {"radio_link", "parameters", "language"}),
    ("cli", {"cli", "radio_link", "parameters", "language"}),
    ("sim", {"sim", "radio_link", "parameters", "language"}),
    ("resources", {"resources"}),
    ("ui/controls", {"ui/controls", "kit", "parameters", "language"}),
    ("ui", {"ui", "ui/controls", "kit", "radio_link", "parameters", "resources", "language"}),
]
# The entry point chooses the host (and answers the command line on its console), so it alone
# names a host's public headers.
HOST_CHOOSERS = {"ui/main.cpp": {"kit/qt/QtPlatform.h", "kit/win32/Win32Platform.h", "kit/win32/Win32Console.h"}}

# Qt's class headers (QWidget), module headers (QtCore) and paths under them (QtCore/QString).
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*(/.*)?|q[a-z]+\.h)$")
WINDOWS_HEADERS = {
    "windows.h", "winbase.h", "winreg.h", "winuser.h", "wingdi.h", "winsock2.h", "ws2tcpip.h",
    "setupapi.h", "cfgmgr32.h", "devguid.h", "initguid.h", "commdlg.h", "commctrl.h",
    "shellapi.h", "shlobj.h", "shlwapi.h", "objbase.h", "ole2.h", "oleacc.h", "gdiplus.h",
    "dbt.h", "winioctl.h", "usbiodef.h", "devpkey.h",
}
# And the rest of the system's headers by their names: win*.h, the API sets (*api.h:
# processthreadsapi.h, fileapi.h, ...), the shell's and COM's.
WINDOWS_HEADER = re.compile(r"^(win\w*|\w+api\w*|shl\w*|ole\w*|oa\w*|objidl\w*|uiautomation\w*)\.h$", re.I)


def windows_file(path):
    """Windows' own half: the Win32 host's one header of the system's headers (the rest of
    the host includes it), and the files named for the system (the serial port, its list,
    the settings registry, atomic files, the text codec, Ctrl+C)."""
    name = os.path.basename(path)
    return (path == "kit/win32/Win32Api.h"
            or re.search(r"(Win32|Windows)\.(cpp|h)$", name) is not None
            or name == "SettingsRegistry.cpp")


def folder_of_include(inc):
    """The layer folder a project header lies in (the longest listed folder prefix)."""
    best = None
    for folder, _ in LAYERS:
        if inc.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def check(root):
    faults = []
    allowed_of = dict(LAYERS)
    tops = sorted({folder.split("/")[0] for folder, _ in LAYERS})
    files = []
    for top in tops:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(dirpath, root).replace(os.sep, "/")
            files += [f"{rel}/{n}" for n in names if n.endswith((".h", ".cpp"))]
    for path in sorted(files):
        # A file belongs to the deepest listed folder above it (kit/qt/x.cpp to kit/qt).
        folder = folder_of_include(path)
        allowed = allowed_of[folder]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, inc = m.groups()
            close = ">" if kind == "<" else '"'
            where = f"{path}:{number}: #include {kind}{inc}{close}"
            if kind == '"':
                # A bare name is the file's own folder (the compiler looks there first); a path
                # is judged where it leads, so "radio_link/../ui/x.h" is ui's.
                full = inc if "/" in inc else f"{os.path.dirname(path)}/{inc}"
                if inc.startswith("."):
                    full = f"{os.path.dirname(path)}/{inc}"
                full = os.path.normpath(full).replace(os.sep, "/")
                if "/" not in inc and not os.path.exists(os.path.join(root, full)):
                    faults.append(f"{where}: no such file beside it")
                    continue
                target = folder_of_include(full)
                if target is None:
                    faults.append(f"{where}: outside every layer")
                elif target not in allowed and full not in HOST_CHOOSERS.get(path, ()):
                    faults.append(f"{where}: {folder} may not use {target}")
                continue
            if QT_HEADER.match(inc) and folder != "kit/qt":
                faults.append(f"{where}: Qt outside kit/qt")
            if (inc.lower() in WINDOWS_HEADERS or WINDOWS_HEADER.match(inc)) and not windows_file(path):
                faults.append(f"{where}: a Windows header outside Windows' own files")
    return faults


def self_test():
    """Plants one wrong include of each kind in a copy of a tiny tree; each must be caught,
    and the clean tree must pass."""
    plants = [
        ("radio_link/Bad.cpp", '#include "ui/DlgMain.h"'),
        ("parameters/Bad.cpp", '#include "kit/UIControl.h"'),
        ("kit/Bad.cpp", '#include "radio_link/RadioLink.h"'),
        ("language/Bad.h", '#include "parameters/RadioParameters.h"'),
        ("cli/Bad.cpp", '#include "kit/UIControl.h"'),
        ("cli/Worse.cpp", "#include <QString>"),
        ("ui/Bad.cpp", "#include <QWidget>"),
        ("ui/Host.cpp", '#include "kit/qt/QtPlatform.h"'),
        ("parameters/Codec.cpp", "#include <windows.h>"),
        ("kit/win32/Win32Host.cpp", "#include <windows.h>"),
        ("kit/Dangling.cpp", '#include "Missing.h"'),
        ("radio_link/Around.cpp", '#include "radio_link/../ui/DlgMain.h"'),
        ("radio_link/Up.cpp", '#include "../ui/DlgMain.h"'),
        ("ui/Module.cpp", "#include <QtCore>"),
        ("parameters/Threads.cpp", "#include <processthreadsapi.h>"),
    ]
    clean = {
        "ui/DlgMain.h": '#include "kit/UIControl.h"\n#include "radio_link/RadioLink.h"\n',
        "ui/main.cpp": '#include "kit/qt/QtPlatform.h"\n',
        "kit/UIControl.h": '#include "UIDefs.h"\n#include <string>\n',
        "kit/UIDefs.h": "",
        "kit/qt/QtPlatform.h": "#include <QWidget>\n#include \"kit/UIControl.h\"\n",
        "radio_link/RadioLink.h": '#include "parameters/RadioParameters.h"\n',
        "radio_link/SerialPortWin32.cpp": "#include <windows.h>\n",
        "kit/win32/Win32Api.h": "#include <windows.h>\n",
        "parameters/RadioParameters.h": "",
        "cli/CliRun.cpp": '#include "radio_link/RadioLink.h"\n',
    }
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        def write(files):
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(tmp, rel)), exist_ok=True)
                with open(os.path.join(tmp, rel), "w", encoding="utf-8") as f:
                    f.write(text)
        write(clean)
        faults = check(tmp)
        if faults:
            print("the clean tree is refused:", *faults, sep="\n  ")
            ok = False
        for rel, line in plants:
            write({rel: line + "\n"})
            faults = check(tmp)
            if not any(f.startswith(rel + ":") for f in faults):
                print(f"not caught: {rel}: {line}")
                ok = False
            os.remove(os.path.join(tmp, rel))
    print("self-test", "passed" if ok else "FAILED")
    return ok


def main(argv):
    if argv[1:] == ["--self-test"]:
        return 0 if self_test() else 1
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))))
    faults = check(root)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) run up or across the layers")
        return 1
    print("every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
