#!/usr/bin/env python3
"""The file-local names check fails on each kind of name a file could leave outside its namespace,
and passes the same names kept inside it.

Copies a few of the tree's files into a scratch folder, then adds one declaration at a time at the
end of a file of the copy, and checks that the check fails naming the file, the line and the kind
of name, or, where the declaration stands where it may, that the check still passes.

Usage: file_namespace_check_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

# (what the change does, the file it changes, the text it adds, the kind the failure names, or
# None where the check must still pass)
CASES = [
    ("an anonymous namespace at file scope", "camera_screen/ShutterButton.cpp",
     "namespace {\nint injectedHelper() { return 1; }\n}  // namespace\n", "an anonymous namespace"),
    ("a static function", "camera_screen/ShutterButton.cpp",
     "static int injectedHelper() { return 1; }\n", "a static function"),
    ("a static variable", "manual_screens/FocusScreenVC.cpp",
     "static int injectedCount = 0;\n", "a static variable"),
    ("a constant in the folder's namespace", "platform/location/Geocoder.cpp",
     "namespace location {\nconstexpr double kInjected = 2;\n}  // namespace location\n", "a const variable"),
    ("a constant table of a test", "tests/camera_screen/ShutterButtonTest.cpp",
     "const std::pair<int, int> kInjected[] = {{1, 2}};\n", "a const variable"),
    ("a class of the file's own", "capture/CaptureRequestSteps.cpp",
     "struct InjectedHelper : Base {\n    int x = 0;\n};\n", "a class"),
    ("an enumeration", "capture/CaptureRequestSteps.cpp",
     "enum class InjectedKind { a, b };\n", "a class"),
    ("a type alias", "settings/SettingsTC.cpp", "using InjectedAlias = int;\n", "an alias"),
    ("a typedef", "settings/SettingsTC.cpp", "typedef int InjectedType;\n", "an alias"),
    ("a namespace alias for one of ours", "settings/SettingsTC.cpp", "namespace injected = ui;\n", "an alias"),
    ("a using-directive", "tests/camera_screen/ShutterButtonTest.cpp", "using namespace std::chrono;\n",
     "a using-directive"),
    # Where the same names may stand.
    ("the same names inside the file's namespace", "camera_screen/ShutterButton.cpp",
     "namespace shutter_button {\nnamespace {\nstatic int a = 0;\n}\nconstexpr int kB = 1;\n"
     "struct C {};\nusing D = int;\nusing namespace std::chrono;\n}  // namespace shutter_button\n", None),
    ("nested in the folder's namespace", "platform/location/Geocoder.cpp",
     "namespace location::geocoder {\nconstexpr double kInjected = 2;\n}  // namespace location::geocoder\n", None),
    ("statics and aliases inside a function and a class", "settings/SettingsTC.cpp",
     "void injected() {\n    static int calls = 0;\n    using namespace std::chrono;\n    using E = int;\n}\n"
     "struct SettingsTC::Injected {\n    static constexpr int kLimit = 3;\n    using F = int;\n};\n", None),
    ("a function returning a constant reference", "settings/SettingsTC.cpp",
     "const std::string& injectedName() { static const std::string name; return name; }\n", None),
    ("a standard namespace's short name", "settings/SettingsTC.cpp", "namespace fs = std::filesystem;\n", None),
    ("names in comments and strings", "settings/SettingsTC.cpp",
     "// static int a;\n/* namespace { */\nconst char* injectedText() { return \"static int b; namespace {\"; }\n", None),
]


def run(check, root, path):
    result = subprocess.run([sys.executable, check, root, path], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main(argv):
    source = argv[1]
    check = os.path.join(source, "scripts", "check_file_namespaces.py")
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        for path in sorted({c[1] for c in CASES}):
            os.makedirs(os.path.dirname(os.path.join(scratch, path)), exist_ok=True)
            shutil.copy(os.path.join(source, path), os.path.join(scratch, path))
            status, output = run(check, scratch, path)
            if status != 0:
                print(f"the untouched copy of {path} fails:\n{output}")
                return 1
        for what, path, added, kind in CASES:
            target = os.path.join(scratch, path)
            original = open(target, encoding="utf-8").read()
            line = original.count("\n") + 1 + (0 if original.endswith("\n") else 1)
            with open(target, "w", encoding="utf-8") as fh:
                fh.write(original + ("" if original.endswith("\n") else "\n") + added)
            status, output = run(check, scratch, path)
            if kind is None:
                ok = status == 0
            else:
                lines = range(line, line + added.count("\n") + 1)
                ok = status != 0 and any(f"{path}:{n}: {kind} " in output for n in lines)
            print(f"{'ok' if ok else 'WRONG'}: {what}" + ("" if ok else f"\n{output}"))
            failures += 0 if ok else 1
            with open(target, "w", encoding="utf-8") as fh:
                fh.write(original)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
