#pragma once
// One command of the host's command channel (a script line or a line of standard input): what a
// person could do to the device, or a request to the host itself (wait, snapshot, quit).

#include "platform/device/HardwareButtons.h"
#include "platform/foundation/Result.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/TraitCollection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Command {
public:
    enum class Kind { open, activity, quickAction, key, tap, drag, button, watch, state, wait, waitUntil, snapshot, dump,
                      quit,
                      // A finger put down, lifted, or held still for a while (a burst, a long press).
                      press, release, hold,
                      // Text typed into the text being edited.
                      type,
                      // Two fingers spreading apart or closing in about a point.
                      pinch,
                      // A tap on the middle of the frontmost view that shows a text (menu rows,
                      // sheet and alert buttons, wherever they were laid out).
                      tapShown,
                      // A press held still on the middle of the frontmost view that shows a text
                      // (a context menu on a card, wherever the card was scrolled to).
                      holdShown,
                      // The device turned: the interface follows to an orientation its top screen
                      // allows, as a rotation of the hand-held device does.
                      orient,
                      // A seeded random user: `count` steps of taps, drags, holds, pinches, turns,
                      // keys, buttons and trips to the background over whatever screen shows.
                      monkey,
                      // The system settings changed while the application runs: the light or dark
                      // appearance, the accessibility settings Reduce Transparency and Increase
                      // Contrast, and the preferred text size.
                      appearance, reduceTransparency, increaseContrast, textSize };
    using HardwareButton = device::HardwareButton;
    enum class ApplicationState { active, inactive, background };
    // The orientations `orient` names, as the interface orientations' raw values.
    enum class Orientation { portrait = 1, upsideDown = 2, landscapeRight = 3, landscapeLeft = 4 };
    enum class Appearance { light, dark };
    // What `wait-until` waits for: the camera screen set up and showing frames, the session's
    // queues with nothing to do, a number of photos in the library, a controller of a class on top
    // of the presented ones, a text (a label's, a button's title, a text layer's string or an
    // accessibility label) on a view that can be seen, a position fix delivered to the application
    // (and handed on by its queues), the camera ready and done adjusting its focus, exposure and
    // white balance, and the screen still: no animation that ends is running in the windows (layer
    // and view animations, transitions, presentations and dismissals, dynamics not yet at rest;
    // one that repeats without end, or lasts five seconds or more, is left out) and the session's
    // queues idle.
    enum class Condition { cameraReady, idle, libraryCount, presented, shown, located, settled, still };
    enum class Comparison { atLeast, atMost, equal, more, less };

    // A key with its modifiers. `input` is the character typed (lower case for letters) or one of
    // the named keys: " " (space), "\r" (return), "\t" (tab), "\b" (delete), "escape", "upArrow",
    // "downArrow", "leftArrow", "rightArrow".
    struct KeyChord {
        std::string input;
        bool command = false;
        bool shift = false;
        bool alternate = false;
        bool control = false;
        friend bool operator==(const KeyChord&, const KeyChord&) = default;
    };

    Kind kind = Kind::quit;
    // The line of the script or input the command came from (1-based; 0 when made in code).
    int line = 0;
    // open: the URL; activity, quick-action: the type; watch: the message; snapshot, dump: the file;
    // type: the text typed on the keyboard.
    std::string text;
    KeyChord key;
    // tap, press, release, hold: the point; drag: from `point` to `endPoint` over `seconds`.
    gfx::Point point;
    gfx::Point endPoint;
    // drag, hold, pinch: the duration; wait: the time to wait; wait-until: the deadline.
    double seconds = 0;
    // pinch: the ratio of the fingers' last span to their first (above 1 spreads them); the
    // fingers lie side by side about `point`, kPinchStartSpan apart at first.
    double scale = 1;
    static constexpr double kPinchStartSpan = 60;
    // wait-until: the condition; library-count: the comparison and the number; presented: the
    // class name in `text`; shown: the text. monkey: the steps in `count`, the seed in `seed`.
    Condition condition = Condition::cameraReady;
    Comparison comparison = Comparison::atLeast;
    int count = 0;
    std::uint32_t seed = 0;
    HardwareButton button = HardwareButton::volumeUp;
    ApplicationState state = ApplicationState::active;
    Orientation orientation = Orientation::portrait;
    Appearance appearance = Appearance::light;
    // reduce-transparency, increase-contrast: on (true) or off.
    bool enabled = false;
    // text-size: the preferred content size category.
    ui::ContentSizeCategory textSize = ui::ContentSizeCategory::large;

    // Limits on what a line may ask: the longest drag, and how deep a watch message may nest.
    static constexpr double kMaxDragSeconds = 600;
    static constexpr int kMaxMessageDepth = 64;

    // The command as a line of the command language (the way it would be written).
    std::string description() const;

    // Reads one line of the command language. Blank lines and lines starting with '#' hold no
    // command: they give nothing, which is no failure. A line that cannot be read gives a failure
    // whose message is "line N: " and what is wrong with it.
    //
    //   open URL                    activity TYPE              quick-action TYPE
    //   key SPEC                    (modifiers cmd, shift, alt, ctrl joined by '+' to one key:
    //                               a character, or space, return, tab, delete, escape, up,
    //                               down, left, right; e.g. "cmd+r", "cmd+shift+z", "space")
    //   tap X Y                     drag X1 Y1 X2 Y2 SECONDS   (points of the screen)
    //   press X Y                   release X Y                hold X Y SECONDS
    //   button NAME                 (volume-up, volume-down, capture-primary, capture-secondary)
    //   watch MESSAGE               (a JSON object)
    //   state active|inactive|background
    //   orient portrait|upside-down|landscape-left|landscape-right
    //   appearance light|dark       reduce-transparency on|off     increase-contrast on|off
    //   text-size SIZE              (large, extraLarge, extraExtraLarge, extraExtraExtraLarge,
    //                               accessibilityLarge)
    //   wait SECONDS                snapshot FILE.png          dump FILE      quit
    //   wait-until camera-ready SECONDS       wait-until idle SECONDS
    //   wait-until library-count OP N SECONDS (OP: >=, <=, ==, >, <)
    //   wait-until presented CLASS SECONDS    (SECONDS: the deadline; waiting longer fails the line)
    //   wait-until shown TEXT SECONDS         (TEXT may hold spaces)
    //   wait-until located SECONDS
    //   wait-until settled SECONDS        (camera-ready, focus, exposure and white balance settled)
    //   wait-until still SECONDS          (no animation that ends still running, and idle)
    //   type TEXT                   (typed into the text being edited, spaces kept)
    //   pinch X Y SCALE SECONDS     (two fingers about X Y, their span multiplied by SCALE)
    //   tap-shown TEXT              (the frontmost visible view showing TEXT, as wait-until shown)
    //   hold-shown TEXT SECONDS     (a press held still there)
    //   monkey SEED STEPS           (a seeded random user: STEPS actions on the screens it finds)
    static foundation::Result<std::optional<Command>> parse(std::string_view line, int lineNumber);

    static const char* name(Kind kind);
    static const char* name(HardwareButton button);
    static const char* name(ApplicationState state);
    static const char* name(Orientation orientation);
    static const char* name(Appearance appearance);
    static const char* name(Condition condition);
    static const char* name(Comparison comparison);
    // The text sizes a script or the --text-size option names, and their names (the same words
    // in both): nothing for a word that names none of them.
    static std::optional<ui::ContentSizeCategory> textSizeNamed(std::string_view word);
    static const char* name(ui::ContentSizeCategory textSize);
    static constexpr const char* kTextSizeNames = "large, extraLarge, extraExtraLarge, extraExtraExtraLarge or accessibilityLarge";

    friend bool operator==(const Command&, const Command&) = default;
};

}  // namespace host
