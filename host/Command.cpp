#include "host/Command.h"

#include <sstream>

namespace host {

namespace {

std::string keyDescription(const Command::KeyChord& key) {
    std::string text;
    if (key.command) text += "cmd+";
    if (key.control) text += "ctrl+";
    if (key.alternate) text += "alt+";
    if (key.shift) text += "shift+";
    if (key.input == " ") return text + "space";
    if (key.input == "\r") return text + "return";
    if (key.input == "\t") return text + "tab";
    if (key.input == "\b") return text + "delete";
    if (key.input == "upArrow") return text + "up";
    if (key.input == "downArrow") return text + "down";
    if (key.input == "leftArrow") return text + "left";
    if (key.input == "rightArrow") return text + "right";
    return text + key.input;
}

}  // namespace

const char* Command::name(Kind kind) {
    switch (kind) {
    case Kind::open: return "open";
    case Kind::activity: return "activity";
    case Kind::quickAction: return "quick-action";
    case Kind::key: return "key";
    case Kind::tap: return "tap";
    case Kind::drag: return "drag";
    case Kind::button: return "button";
    case Kind::watch: return "watch";
    case Kind::state: return "state";
    case Kind::wait: return "wait";
    case Kind::snapshot: return "snapshot";
    case Kind::quit: return "quit";
    }
    return "?";
}

const char* Command::name(HardwareButton button) {
    switch (button) {
    case HardwareButton::volumeUp: return "volume-up";
    case HardwareButton::volumeDown: return "volume-down";
    case HardwareButton::capturePrimary: return "capture-primary";
    case HardwareButton::captureSecondary: return "capture-secondary";
    }
    return "?";
}

const char* Command::name(ApplicationState state) {
    switch (state) {
    case ApplicationState::active: return "active";
    case ApplicationState::inactive: return "inactive";
    case ApplicationState::background: return "background";
    }
    return "?";
}

std::string Command::description() const {
    std::ostringstream out;
    out << name(kind);
    switch (kind) {
    case Kind::open:
    case Kind::activity:
    case Kind::quickAction:
    case Kind::watch:
    case Kind::snapshot: out << ' ' << text; break;
    case Kind::key: out << ' ' << keyDescription(key); break;
    case Kind::tap: out << ' ' << point.x << ' ' << point.y; break;
    case Kind::drag:
        out << ' ' << point.x << ' ' << point.y << ' ' << endPoint.x << ' ' << endPoint.y << ' ' << seconds;
        break;
    case Kind::button: out << ' ' << name(button); break;
    case Kind::state: out << ' ' << name(state); break;
    case Kind::wait: out << ' ' << seconds; break;
    case Kind::quit: break;
    }
    return out.str();
}

}  // namespace host
