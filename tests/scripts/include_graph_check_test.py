#!/usr/bin/env python3
"""The layer check fails on each way round the layers that a change could bring in.

Copies the application's folders into a scratch folder, checks that the copy passes, then adds one
include at a time to a file of the copy and checks that the check fails and names the include.

Usage: include_graph_check_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

FOLDERS = ["app", "artwork", "common", "camera_roll", "camera_screen", "capture", "manual_screens",
           "onboarding", "preview", "settings", "widget"]

# (what the change does, the file it changes, the include line it adds, a text the failure names)
CASES = [
    ("a control includes the controller's header", "camera_screen/ShutterButton.cpp",
     '#include "capture/MainViewController.h"', "includes its header"),
    ("a screen includes it in angle brackets", "manual_screens/FocusScreenVC.cpp",
     "#include <capture/MainViewController.h>", "includes its header"),
    ("the leaf library includes a folder", "common/AlertVC.cpp",
     '#include "artwork/LensIcons.h"', "the leaf library includes another unit"),
    ("icon artwork includes a control", "artwork/LensIcons.cpp",
     '#include "camera_screen/CameraPicker.h"', "cycle between"),
    ("the preview includes a manual screen", "preview/HistogramDisplay.cpp",
     '#include "manual_screens/ControlStripView.h"', "cycle between"),
    ("a control includes a manual screen", "camera_screen/CameraPicker.cpp",
     '#include "manual_screens/ControlStripView.h"', "cycle between"),
    ("onboarding includes a manual screen", "onboarding/CustomTip.cpp",
     '#include "manual_screens/ControlStripView.h"', "cycle between"),
    ("settings include a control that shows a settings page", "settings/SiriShortcutsVC.cpp",
     '#include "camera_screen/ControlCenterPopup.h"', "cycle between"),
    ("the camera roll includes the shell", "camera_roll/CameraRollVC.cpp",
     '#include "app/AppDelegate.h"', "cycle between"),
    ("a relative include from artwork", "artwork/LensIcons.cpp",
     '#include "../camera_screen/CameraPicker.h"', "cycle between"),
    ("a header includes the folder that includes it", "preview/HistogramDisplay.h",
     '#include "camera_roll/HistogramCell.h"', "cycle between"),
    ("a standalone capture class includes a manual screen", "capture/SettingsPageAlert.cpp",
     '#include "manual_screens/ControlStripView.h"', "cycle between"),
    ("the platform layer includes the application", "platform/ui/Injected.cpp",
     '#include "capture/MainViewController.h"', "the platform layer or the widget extension includes"),
    ("the widget extension includes the application", "widget/SolarPhase.cpp",
     '#include "common/SettingsKey.h"', "the platform layer or the widget extension includes"),
]


def run(check, root):
    result = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main(argv):
    source = argv[1]
    check = os.path.join(source, "scripts", "check_include_graph.py")
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        for folder in FOLDERS:
            shutil.copytree(os.path.join(source, folder), os.path.join(scratch, folder))
        os.makedirs(os.path.join(scratch, "platform", "ui"))
        status, output = run(check, scratch)
        if status != 0:
            print(f"the untouched copy fails:\n{output}")
            return 1
        for what, path, line, expected in CASES:
            target = os.path.join(scratch, path)
            original = open(target, encoding="utf-8").read() if os.path.exists(target) else None
            with open(target, "w", encoding="utf-8") as fh:
                fh.write(line + "\n" + (original or ""))
            status, output = run(check, scratch)
            if status == 0 or expected not in output or path not in output.replace(os.sep, "/"):
                print(f"not caught: {what} ({path}: {line})\n{output}")
                failures += 1
            else:
                print(f"caught: {what}")
            if original is None:
                os.remove(target)
            else:
                with open(target, "w", encoding="utf-8") as fh:
                    fh.write(original)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
