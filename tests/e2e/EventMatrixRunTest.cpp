// A state reached through an event must look the same as that state reached directly. Each chain
// launches with aids or overlays shown (grid, level guide, histogram, clipping preview, focus
// peaking, focus magnifier, depth preview, dual-photo frame, the quick-settings drawer, the flash
// popup, the gray-card overlay, a quick guide, the exposure screen's bias ruler and the ISO screen's
// read-outs; the camera roll's grid and the settings sheet), then sends one event after another (a
// turn to each orientation and back, a change of appearance, of Increase Contrast or of the text
// size and back, a trip to the background, an outside request, the drawer or the gray-card overlay
// opened and closed, a camera switch and back), taking a dump and a snapshot
// after each. Each of these is compared with a launch straight into the state the event should
// leave, shared by the cells that expect it (the chain's own first shot for the events that should
// leave the screen as it was): the camera screen's view tree from the dumps (frames, visibility,
// alphas, labels) and the pixels outside the live preview, which moves from frame to frame; over
// the preview, what covers or dims it by the mean colour of small squares, and the marks drawn in
// colours of their own (the level guide's green, the clipping preview's red and blue, focus
// peaking's cyan) by their amount. Where an event is meant to change an aid (a camera switch
// clears the clipping preview and focus peaking and puts the magnifier away, an outside request
// closes the drawer and fades the gray-card overlay, going to the background closes the popup),
// the direct launch is of the changed state.
//
// CI runs the notched phone; ORVELA_FULL_MATRIX=1 in the environment adds the classic phone and
// the tablet (where the interface also turns upside down). A cell that shows a fault being mended
// elsewhere ("known") or found here and not yet mended ("new"), or a difference the screen is
// made to show ("as made"), is skipped with its name and what differs; the pictures of every cell
// that differs (the event's shot, the direct one, and the differences in magenta) are kept under
// the test output folder (e2e/matrix-*.png).
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/CameraScreenTree.h"
#include "tests/e2e/support/PictureDistance.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace event_matrix_run_tests {
namespace {

using e2e::CameraScreenTree;
using e2e::ViewFrame;

constexpr const char* kStill = "wait-until still 120\n";

// Where a device's controls are, in portrait window points (from its dumps), and how big it is.
struct Device {
    std::string name;
    double width, height;
    // The tablet: the interface follows the device upside down, and the control centre is laid
    // out again for each turn rather than turned (its buttons stand where they stood upside down,
    // and at their sideways places either way round).
    bool tablet;
    const char *quickSettings, *drawerClose, *flash;
    const char *whiteBalance, *grayCardButton, *magnifierButton;
    const char *quickSettingsSideways, *flashSideways;
};

const Device kNotched{"phone-notched", 390, 844, false, "195 669", "195 597", "51 669", "339 669", "310 597", "358 597", "", ""};
// The classic phone's white-balance and focus screens keep the gray-card and magnifier buttons
// elsewhere: its chains go without them.
const Device kClassic{"phone-classic", 414, 736, false, "207 596", "207 528", "63 596", "351 596", "", "", "", ""};
const Device kTablet{"tablet", 1024, 1366, true, "889 683", "", "967 537", "967 829", "", "", "1231 512", "1309 366"};

// A point of the portrait screen as a tap takes it once the interface has turned.
std::string turned(const Device& d, const std::string& orientation, const char* portraitPoint, const char* sidewaysPoint = "") {
    if (d.tablet) return orientation.rfind("landscape", 0) == 0 ? sidewaysPoint : portraitPoint;
    std::istringstream in(portraitPoint);
    double x = 0, y = 0;
    in >> x >> y;
    std::ostringstream out;
    if (orientation == "landscape-left") out << d.height - y << " " << x;
    else if (orientation == "landscape-right") out << y << " " << d.width - x;
    else if (orientation == "upside-down") out << d.width - x << " " << d.height - y;
    else out << x << " " << y;
    return out.str();
}

// One launch: its options and what it does before the events (or, for a direct launch, all it
// does), given the orientation it starts in.
struct Launch {
    std::string options;
    std::function<std::string(const std::string& orientation)> setUp;
};

// An event of a chain and what it should leave.
struct Event {
    std::string name;
    std::string steps;
    // The direct launch it is compared with: "" for the chain's own first shot, else the name of a
    // direct launch of the chain.
    std::string direct;
    // A fault being mended elsewhere that shows in this cell.
    std::string knownFault;
    // The level guide's tilt mark, green while the camera is level, takes the plain grid colour
    // again when the colours are looked up anew for a change of contrast, and keeps it until the
    // tilt leaves the level window and comes back: a launch shows it green.
    bool levelLosesGreen = false;
    // A difference the screen is made to show (a text whose size is taken once, when it is made,
    // and does not follow a later text size): the cell is skipped with it while it differs.
    std::string meant = "";
};

struct Direct {
    std::string name;
    std::string orientation;  // turned before the camera appears
    Launch launch;
};

struct Chain {
    std::string aid;
    Launch launch;
    std::vector<Event> events;
    std::vector<Direct> directs;
    // What each shot waits for besides a still screen (the histogram's first ticks).
    std::string settle = "";
    // Squares over the preview that may differ: the scene's noise and metering move the edges of a
    // clipped or peaked area by a pixel or two, which hardly moves a square's mean; a hint or a
    // window that breathes without end is caught at another moment of its loop in each run.
    long overPreviewLimit = 2;
    // The screen over the camera's that the chain shows (the camera roll's "[CameraRollVC]", the
    // settings' "[SettingsNC]"): only its tree and the pixels of its frame are compared, since the
    // camera's behind it moves.
    std::string screen = "";
    // Views whose pixels are not compared (a photo's date and time, read from the clock).
    std::vector<std::string> unmeasured = {};
};

std::string turnTo(const std::string& orientation) { return "orient " + orientation + "\n" + kStill; }

const std::string kBackground = std::string("state background\n") + kStill + "state active\n" + kStill;
const std::string kOutsideRequest = std::string("open orvela://\n") + kStill;
const std::string kSwitchAndBack = std::string("open orvela://selfieCamera\nwait-until camera-ready 120\n") + kStill +
                                   "open orvela://switchToBackCamera\nwait-until camera-ready 120\n" + kStill;

// The turns every chain takes, with their direct launches: sideways each way, upside down where
// the device allows it, and back upright (the chain's first shot).
void addTurns(const Device& d, Chain& chain, const std::string& knownFault = "", const std::string& portraitFault = "") {
    std::vector<std::string> ways = {"landscape-left", "landscape-right"};
    if (d.tablet) ways.push_back("upside-down");
    for (const auto& way : ways) {
        chain.events.push_back({"turn " + way, turnTo(way), way, knownFault});
        chain.directs.push_back({way, way, chain.launch});
    }
    chain.events.push_back({"turn portrait", turnTo("portrait"), "", portraitFault});
}

std::string guidesSeen() { return std::string(e2e::kGuidesSeen) + " "; }

// The text size made larger while the chain's state shows, against a launch straight at that size
// into the same state, and back to the default size (the chain's first shot).
void addTextSize(Chain& chain, const std::string& knownFault = "", const std::string& meant = "") {
    chain.events.push_back({"text size extraExtraLarge", "text-size extraExtraLarge\n" + std::string(kStill), "larger text", knownFault, false, meant});
    chain.events.push_back({"text size large", "text-size large\n" + std::string(kStill), "", knownFault});
    chain.directs.push_back({"larger text", "portrait", {chain.launch.options + " --text-size extraExtraLarge", chain.launch.setUp}});
}

// Three small photos of their own colours, imported at launch: "{photos}" in a launch's options
// stands for them, "{older photos}" for the two older ones.
std::string withPhotos(std::string options, const fs::path& folder) {
    const auto photo = [&](int i) {
        const auto file = folder / ("photo" + std::to_string(i) + ".png");
        if (!fs::exists(file)) {
            gfx::Bitmap picture(48, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 48; ++x)
                    picture.setPixel(x, y, {std::uint8_t(x * 5), std::uint8_t(y * 4), std::uint8_t(i * 80), 255});
            (void)picture.writePNG(file);
        }
        return " --import " + file.string();
    };
    for (const auto& [placeholder, count] : {std::pair{std::string("{photos}"), 3}, std::pair{std::string("{older photos}"), 2}})
        if (const auto at = options.find(placeholder); at != std::string::npos) {
            std::string imports;
            for (int i = 0; i < count; ++i) imports += photo(i);
            options.replace(at, placeholder.size(), imports);
        }
    return options;
}

// The screens over the camera's: the camera roll's grid and pager, and the settings sheet.
std::vector<Chain> screenChains(const Device& d) {
    std::vector<Chain> chains;
    const Device device = d;  // for the settings' turned taps
    // The first Command-L asks for the library (granted), the second opens the roll on the newest
    // photo; back to the grid from there.
    const std::string openRoll =
        std::string("key cmd+l\nwait-until idle 60\nkey cmd+l\nwait-until presented CameraRollVC 120\n") + kStill;
    const std::string back = std::string("tap-shown \u2039 All Photos\n") + kStill;
    const auto grid = [openRoll, back](const std::string&) { return openRoll + back; };
    // The newest photo's cell, at the right of the first row.
    const std::string newestCell = "tap 324 156\n" + std::string(kStill);
    Chain roll{"camera roll", {guidesSeen() + "--photos-answer granted {photos}", grid}, {}, {}};
    roll.screen = "[CameraRollVC]";
    roll.unmeasured = {"label \"Metadata Panel\""};
    roll.events.push_back({"turn landscape-left", turnTo("landscape-left"), "landscape-left", ""});
    roll.directs.push_back({"landscape-left", "landscape-left", roll.launch});
    roll.events.push_back({"turn portrait", turnTo("portrait"), "", ""});
    addTextSize(roll);
    // Deleting the newest photo in the pager shows the next: as the roll opened on it.
    roll.events.push_back({"delete in the pager",
                           newestCell + "tap-shown Delete Photo\nwait-until presented AlertController 120\n" + kStill +
                               "tap-shown Delete\nwait-until library-count == 2 120\n" + kStill,
                           "two photos", ""});
    roll.directs.push_back({"two photos", "portrait",
                            {guidesSeen() + "--photos-answer granted {older photos}", [openRoll](const std::string&) { return openRoll; }}});
    // The newer photo opened from the grid, paged to the older one and back to the grid: as the
    // grid opened.
    roll.events.push_back({"pager paged and popped back", back + "tap 195 156\n" + kStill + "drag 100 400 340 400 0.3\n" + kStill + back,
                           "two photos grid", ""});
    roll.directs.push_back({"two photos grid", "portrait", {guidesSeen() + "--photos-answer granted {older photos}", grid}});
    chains.push_back(std::move(roll));

    // The settings sheet, from the drawer.
    const auto settingsSheet = [device](const std::string& orientation) {
        return "tap " + turned(device, orientation, device.quickSettings) + "\n" + kStill + "tap-shown Settings\n" + kStill;
    };
    Chain settings{"settings sheet", {guidesSeen(), settingsSheet}, {}, {}};
    settings.screen = "[SettingsNC]";
    settings.events.push_back({"turn landscape-left", turnTo("landscape-left"), "landscape-left", ""});
    settings.directs.push_back({"landscape-left", "landscape-left", settings.launch});
    settings.events.push_back({"turn portrait", turnTo("portrait"), "", ""});
    // The hashtag under the social buttons takes the text size of the moment the footer is made
    // and keeps it.
    addTextSize(settings, "", "the hashtag \"#Orvela\" of the social footer keeps the size it was made at");
    chains.push_back(std::move(settings));
    return chains;
}

std::vector<Chain> cameraChains(const Device& d) {
    const bool phone = d.name != "tablet";
    const auto none = [](const std::string&) { return std::string(); };
    std::vector<Chain> chains;

    // The passive aids shown together: thirds grid, the level guide with its pitch bar, the RGB
    // histogram. Then every event.
    {
        Chain c{"grid, level guide, histogram",
                {guidesSeen() + "--setting QuickSettingsGridNumber=1 --setting QuickSettingsLevelNumber=2 --setting HistogramVisible=1", none},
                {},
                {}};
        addTurns(d, c);
        c.events.push_back({"appearance dark", "appearance dark\n" + std::string(kStill), "dark", ""});
        c.events.push_back({"appearance light", "appearance light\n" + std::string(kStill), "", ""});
        c.events.push_back({"background and back", kBackground, "", ""});
        c.events.push_back({"outside request", kOutsideRequest, "", ""});
        if (phone) c.events.push_back({"drawer opened and closed", "tap " + std::string(d.quickSettings) + "\n" + kStill + "tap " + d.drawerClose + "\n" + kStill, "", ""});
        if (phone && *d.grayCardButton) {
            // The gray-card overlay hides the grid and the level guide while it is up: the same
            // overlay opened over a camera launched without them.
            const std::string grayCard = std::string("key cmd+w\n") + kStill + "tap " + d.grayCardButton + "\n" + kStill;
            c.events.push_back({"gray card opened", grayCard, "gray card without grid and level", ""});
            c.events.push_back({"gray card closed", std::string("tap-shown Cancel\n") + kStill + "tap " + d.whiteBalance + "\n" + kStill, "", ""});
            c.directs.push_back({"gray card without grid and level", "portrait",
                                 {guidesSeen() + "--setting HistogramVisible=1", [grayCard](const std::string&) { return grayCard; }}});
        }
        c.events.push_back({"camera switch and back", kSwitchAndBack, "", ""});
        addTextSize(c);
        // Last, as the level guide keeps its grid colour from here on.
        c.events.push_back({"Increase Contrast on", "increase-contrast on\n" + std::string(kStill), "contrast", "", true});
        c.events.push_back({"Increase Contrast off", "increase-contrast off\n" + std::string(kStill), "", "", true});
        c.directs.push_back({"dark", "portrait", {c.launch.options + " --appearance dark", none}});
        c.directs.push_back({"contrast", "portrait", {c.launch.options + " --increase-contrast", none}});
        c.settle = "wait 0.6\n";
        chains.push_back(std::move(c));
    }
    // The clipping preview (it takes the histogram's place): a camera switch clears it. Its colours
    // are the same in either appearance.
    {
        Chain c{"clipping preview", {guidesSeen() + "--setting HighlightShadowAlertVisible=true", none}, {}, {}};
        addTurns(d, c);
        c.events.push_back({"background and back", kBackground, "", ""});
        c.events.push_back({"outside request", kOutsideRequest, "", ""});
        c.events.push_back({"camera switch and back", kSwitchAndBack, "cleared", ""});
        c.directs.push_back({"cleared", "portrait", {guidesSeen(), none}});
        // The clipped areas' edges move a little with the metering, along all their length on the
        // tablet's large preview: whether the preview clips is told by its red and blue.
        c.overPreviewLimit = 400;
        chains.push_back(std::move(c));
    }
    if (phone) {
        // Focus peaking over the whole preview and the focus magnifier, from the focus screen: a
        // camera switch clears peaking and puts the magnifier away.
        const Device device = d;
        const auto focusScreen = [](const std::string&) { return std::string("key cmd+f\n") + kStill; };
        const auto magnifier = [device](const std::string& orientation) {
            if (!*device.magnifierButton) return std::string("key cmd+f\n") + kStill;
            return std::string("key cmd+f\n") + kStill + "tap " + turned(device, orientation, device.magnifierButton) + "\n" + kStill;
        };
        Chain c{std::string(*d.magnifierButton ? "focus peaking and magnifier" : "focus peaking"), {guidesSeen() + "--setting FocusPeakingViewVisible=true", magnifier}, {}, {}};
        addTurns(d, c);
        c.events.push_back({"background and back", kBackground, "", ""});
        c.events.push_back({"outside request", kOutsideRequest, "", ""});
        c.events.push_back({"camera switch and back", kSwitchAndBack, "cleared", ""});
        c.directs.push_back({"cleared", "portrait", {guidesSeen(), focusScreen}});
        // Without the magnifier, peaking covers the whole preview and marks the speckle of the
        // noisy floor, which differs from frame to frame in a few squares: whether it peaks is
        // told by its cyan.
        if (!*d.magnifierButton) c.overPreviewLimit = 12;
        chains.push_back(std::move(c));

    }
    if (*d.quickSettings) {
        const Device device = d;
        // The quick-settings drawer, open: an outside request closes it.
        const auto drawer = [device](const std::string& orientation) {
            return "tap " + turned(device, orientation, device.quickSettings, device.quickSettingsSideways) + "\n" + kStill;
        };
        // The turns come last but for the outside request: what they leave stays.
        Chain q{"quick-settings drawer", {guidesSeen(), drawer}, {}, {}};
        q.events.push_back({"background and back", kBackground, "", ""});
        q.events.push_back({"appearance dark", "appearance dark\n" + std::string(kStill), "dark", ""});
        q.events.push_back({"appearance light", "appearance light\n" + std::string(kStill), "", ""});
        addTurns(d, q);
        addTextSize(q);
        q.events.push_back({"outside request", kOutsideRequest, "closed", ""});
        q.directs.push_back({"dark", "portrait", {guidesSeen() + "--appearance dark", drawer}});
        q.directs.push_back({"closed", "portrait", {guidesSeen(), none}});
        chains.push_back(std::move(q));

        // The flash popup of the control centre: going to the background closes it.
        const auto popup = [device](const std::string& orientation) {
            return "tap " + turned(device, orientation, device.flash, device.flashSideways) + "\n" + kStill;
        };
        Chain p{"flash popup", {guidesSeen(), popup}, {}, {}};
        addTurns(d, p);
        p.events.push_back({"outside request", kOutsideRequest, "", ""});
        addTextSize(p);
        p.events.push_back({"background and back", kBackground, "closed", ""});
        p.directs.push_back({"closed", "portrait", {guidesSeen(), none}});
        chains.push_back(std::move(p));

    }
    if (phone) {
        const Device device = d;
        if (*d.grayCardButton) {
            // The gray-card overlay, up: an outside request fades it out.
            const auto grayCard = [device](const std::string& orientation) {
                return std::string("key cmd+w\n") + kStill + "tap " + turned(device, orientation, device.grayCardButton) + "\n" + kStill;
            };
            const auto whiteBalance = [](const std::string&) { return std::string("key cmd+w\n") + kStill; };
            Chain g{"gray-card overlay", {guidesSeen(), grayCard}, {}, {}};
            addTurns(d, g);
            g.events.push_back({"background and back", kBackground, "", ""});
            g.events.push_back({"outside request", kOutsideRequest, "white balance", ""});
            g.overPreviewLimit = 12;
            g.directs.push_back({"white balance", "portrait", {guidesSeen(), whiteBalance}});
            chains.push_back(std::move(g));
        }
    }
    // The depth preview of the depth mode on the dual wide camera, and the dual-photo frame on the
    // triple camera (each shot is taken once its orange pulses have ended, or before they begin).
    {
        Chain c{"depth preview",
                {guidesSeen() + "--setting CameraChoice=builtInDualWideCamera --setting SettingsShootingModeNumber=7", none}, {}, {}};
        if (d.name == "phone-classic") c.launch.options = guidesSeen() + "--setting SettingsShootingModeNumber=7";
        addTurns(d, c);
        c.events.push_back({"background and back", kBackground, "", ""});
        c.events.push_back({"outside request", kOutsideRequest, "", ""});
        // Back from the front camera the request chooses the wide-angle camera, which keeps the
        // depth mode only where its output delivers depth: this one's does not, so single shot.
        c.events.push_back({"camera switch and back", kSwitchAndBack, "wide", ""});
        c.directs.push_back({"wide", "portrait", {guidesSeen() + "--setting CameraChoice=builtInWideAngleCamera --setting SettingsShootingModeNumber=1", none}});
        chains.push_back(std::move(c));
    }
    if (d.name == "phone-notched") {
        Chain c{"dual-photo frame",
                {guidesSeen() + "--setting CameraChoice=builtInTripleCamera --setting SettingsShootingModeNumber=8", none}, {}, {}};
        addTurns(d, c);
        c.events.push_back({"background and back", kBackground, "", ""});
        c.events.push_back({"outside request", kOutsideRequest, "", ""});
        // Back from the front camera the request chooses the wide-angle camera, where the
        // dual-photo mode cannot run: single shot, and the frame goes.
        c.events.push_back({"camera switch and back", kSwitchAndBack, "wide", ""});
        c.directs.push_back({"wide", "portrait", {guidesSeen() + "--setting CameraChoice=builtInWideAngleCamera --setting SettingsShootingModeNumber=1", none}});
        chains.push_back(std::move(c));
    }
    // The exposure screen's quick guide of a first visit: upright it shows its steps, sideways a
    // request to turn the device back.
    {
        Chain c{"quick guide", {"--setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true", none}, {}, {}};
        addTurns(d, c);
        c.overPreviewLimit = 150;
        c.events.push_back({"background and back", kBackground, "", ""});
        addTextSize(c);
        chains.push_back(std::move(c));
    }
    // The exposure screen's bias ruler with its value and unit read-outs, which take larger fonts
    // and another height above extra large: turned, switched to the front camera and back, and its
    // text size changed.
    {
        const auto exposureScreen = [](const std::string&) { return std::string("key cmd+e\n") + kStill; };
        Chain c{"exposure-bias ruler", {guidesSeen(), exposureScreen}, {}, {}};
        addTurns(d, c);
        c.events.push_back({"camera switch and back", kSwitchAndBack, "", ""});
        addTextSize(c);
        chains.push_back(std::move(c));
    }
    // The ISO screen's ISO and duration read-outs: their text size changed.
    {
        const auto isoScreen = [](const std::string&) { return std::string("key cmd+i\nwait-until shown ISO Ruler 120\n") + kStill; };
        Chain c{"ISO screen", {guidesSeen(), isoScreen}, {}, {}};
        addTextSize(c);
        chains.push_back(std::move(c));
    }
    if (d.name == "phone-notched") {
        for (auto& chain : screenChains(d)) chains.push_back(std::move(chain));
    }
    return chains;
}

// The results of a device's launches: each shot's dump and picture, by name.
struct Shot {
    std::string dump;
    std::optional<gfx::Bitmap> picture;
    fs::path png;
};

// How a state reached by an event differs from the same state reached directly.
struct Difference {
    std::string tree;      // the lines of the camera screen's tree that differ
    long outside = 0;      // pixels outside the preview that differ
    long overPreview = 0;  // squares of 6 points over the preview whose colour differs
    std::string marks;     // the coloured marks over the preview whose amount differs
    long green[2] = {0, 0};  // the level guide's green pixels after the event and in the direct shot
    fs::path picture;      // where the differences are shown, for looking
    long overPreviewLimit = 2;
    bool any() const { return !tree.empty() || !marks.empty() || outside > kOutsideLimit || overPreview > overPreviewLimit; }
    // A lit button or a moved control takes thousands of pixels; the control centre's blurred
    // picture of the preview differs by a few levels from run to run.
    static constexpr long kOutsideLimit = 300;
};

constexpr const char* kMarkNames[] = {"level green", "clipped red", "clipped blue", "peaking cyan"};

std::optional<ViewFrame> frameIn(const std::string& dump, const std::string& part) {
    const auto all = ViewFrame::allOf(dump, part);
    return all.empty() ? std::nullopt : std::optional<ViewFrame>(all.front());
}

std::string lineOf(const std::string& dump, const std::string& first) {
    for (const auto& line : e2e::lines(dump))
        if (line.rfind(first + " ", 0) == 0) return line;
    return "";
}

// The camera screen's tree without what a look cannot tell apart or what the camera meters: where
// a hidden or clear view lies, how it takes touches and what it holds, and where a white-balance
// ruler stands (the metered temperature and tint), and a photo's time of day.
std::string treeOf(const std::string& dump, const std::string& screen) {
    std::string out;
    std::size_t under = std::string::npos;        // the depth of an unseen view whose subviews are skipped
    std::size_t screenDepth = std::string::npos;  // the depth of the screen's root, once found
    for (auto line : e2e::lines(screen.empty() ? CameraScreenTree::fromDump(dump) : CameraScreenTree::windowFromDump(dump))) {
        if (!screen.empty()) {
            const std::size_t level = line.find_first_not_of(' ', line.find(' '));
            if (screenDepth == std::string::npos) {
                if (line.find(screen) == std::string::npos) continue;
                screenDepth = level;
            } else if (line.rfind("view", 0) == 0 && level <= screenDepth) {
                break;
            }
        }
        if (line.find("label \"Today, ") != std::string::npos) continue;
        // A ruler's label that reads the lens position is metered too.
        static const std::regex reading(R"( label "[0-9.]+")");
        line = std::regex_replace(line, reading, " label \"(reading)\"");
        const std::size_t depth = line.find_first_not_of(' ', line.find(' '));
        if (under != std::string::npos && depth > under) continue;
        under = std::string::npos;
        if (line.find("RulerBar (") != std::string::npos) continue;
        const auto hidden = line.find(" hidden");
        const auto clear = line.find(" alpha 0");
        const bool unseen = hidden != std::string::npos ||
                            (clear != std::string::npos && (clear + 8 == line.size() || line[clear + 8] == ' '));
        if (unseen && line.rfind("view", 0) == 0) {
            // Only that it is there and unseen counts: not where, nor how.
            under = depth;
            const auto open = line.find(" ("), close = line.find(')', open);
            line = line.substr(0, open) + (close == std::string::npos ? "" : line.substr(close + 1));
            line = line.substr(0, std::min(line.find(" hidden"), line.find(" alpha 0"))) + " unseen";
        }
        out += line + "\n";
    }
    // In the order of their lines: the order of sibling views (a table's reused rows) is not seen.
    auto sorted = e2e::lines(out);
    std::sort(sorted.begin(), sorted.end());
    out.clear();
    for (const auto& line : sorted) out += line + "\n";
    return out;
}

Difference compare(const Shot& event, const Shot& direct, const Chain& chain, bool levelLosesGreen, const fs::path& picture) {
    Difference out;
    out.overPreviewLimit = chain.overPreviewLimit;
    out.tree = CameraScreenTree::differences(treeOf(direct.dump, chain.screen), treeOf(event.dump, chain.screen));
    if (lineOf(event.dump, "orientation") != lineOf(direct.dump, "orientation"))
        out.tree += "- " + lineOf(direct.dump, "orientation") + "\n+ " + lineOf(event.dump, "orientation") + "\n";
    if (!event.picture || !direct.picture || event.picture->pixelWidth() != direct.picture->pixelWidth() ||
        event.picture->pixelHeight() != direct.picture->pixelHeight()) {
        out.outside = 1L << 30;
        return out;
    }
    const auto& a = *event.picture;
    const auto& b = *direct.picture;
    const int width = a.pixelWidth(), height = a.pixelHeight();
    const auto window = frameIn(event.dump, "ui::Window");
    const double scale = window ? width / window->w : 1;
    // The live preview of either shot.
    std::vector<ViewFrame> previews;
    for (const auto* shot : {&event, &direct})
        if (const auto f = frameIn(shot->dump, "PreviewView"); f && chain.screen.empty()) previews.push_back(*f);
    std::vector<char> over(std::size_t(width) * std::size_t(height), 0);
    // (Row by row through pointers: this file is not optimised, and a call per pixel would cost
    // more than the marking.)
    const auto mark = [&](const ViewFrame& f, char value) {
        const int x0 = std::max(0, int(f.x * scale)), x1 = std::min(width, int(f.right() * scale + 1));
        if (x1 <= x0) return;
        for (int y = std::max(0, int(f.y * scale)); y < std::min(height, int(f.bottom() * scale + 1)); ++y)
            std::memset(over.data() + std::size_t(y) * std::size_t(width) + std::size_t(x0), value, std::size_t(x1 - x0));
    };
    for (const auto& f : previews) mark(f, 1);
    // The metered readouts of the ISO and duration button are not compared at all, nor the
    // histogram's curves.
    if (!chain.screen.empty()) {
        // Only the screen's own frame, where both shots have it.
        std::vector<char> inside(over.size(), 0);
        char* in = inside.data();
        for (const auto* shot : {&event, &direct})
            if (const auto f = frameIn(shot->dump, chain.screen)) {
                const int x0 = std::max(0, int(f->x * scale)), x1 = std::min(width, int(f->right() * scale));
                for (int y = std::max(0, int(f->y * scale)); x1 > x0 && y < std::min(height, int(f->bottom() * scale)); ++y) {
                    char* row = in + std::size_t(y) * std::size_t(width);
                    for (int x = x0; x < x1; ++x) ++row[x];
                }
            }
        char* zone = over.data();
        for (std::size_t i = 0, n = over.size(); i < n; ++i)
            if (in[i] < 2) zone[i] = 2;
    }
    for (const auto* shot : {&event, &direct}) {
        if (const auto f = frameIn(shot->dump, "label \"isoDurationButton\"")) mark(*f, 2);
        // The histogram draws the live frames: that it shows, and where, is in the tree.
        if (const auto f = frameIn(shot->dump, "HistogramDisplay")) mark(*f, 2);
        for (const auto& part : chain.unmeasured)
            if (const auto f = frameIn(shot->dump, part)) mark(*f, 2);
    }
    // One pass (e2e::comparePixels): pixels outside the preview one by one; over it the sums of
    // squares of 6 points by their mean colour (what covers or dims the picture: a screen, the gray card's shade, a
    // magnifier, a blur), and the marks drawn in colours of their own, counted (the level guide's
    // green, the clipping preview's red and blue, focus peaking's cyan), since noise and metering
    // move a few of their pixels only. The snapshots are opaque: their words hold red, green and
    // blue from the third byte down.
    const auto kind = [](std::uint32_t p) {
        const int red = int((p >> 16) & 0xff), green = int((p >> 8) & 0xff), blue = int(p & 0xff);
        if (green > 180 && red < 110 && blue < 110) return 0;
        if (red > 200 && green < 70 && blue < 70) return 1;
        if (blue > 200 && red < 70 && green < 110) return 2;
        if (green > 150 && blue > 150 && red < 90) return 3;
        return -1;
    };
    const int side = std::max(1, int(6 * scale));
    auto pass = e2e::comparePixels(a, b, over, 48, side, kind);
    out.outside = pass.outside;
    const int across = pass.across;
    const auto& squares = pass.squares;
    const auto& counts = pass.kinds;
    auto& differs = pass.differs;
    const long area = long(side) * side;
    for (std::size_t n = 0; n < squares.size(); ++n) {
        const auto& square = squares[n];
        if (std::max({std::labs(square[0]), std::labs(square[1]), std::labs(square[2])}) <= 40 * area) continue;
        ++out.overPreview;
        const int x0 = int(n % std::size_t(across)) * side, y0 = int(n / std::size_t(across)) * side;
        for (int y = y0; y < std::min(height, y0 + side); ++y)
            for (int x = x0; x < std::min(width, x0 + side); ++x) differs[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 1;
    }
    out.green[0] = counts[0][0];
    out.green[1] = counts[1][0];
    for (int k = levelLosesGreen ? 1 : 0; k < 4; ++k) {
        const long larger = std::max(counts[0][k], counts[1][k]);
        if (std::labs(counts[0][k] - counts[1][k]) > std::max(300L, larger / 3)) {
            out.marks += std::string(out.marks.empty() ? "" : ", ") + kMarkNames[k] + " " + std::to_string(counts[1][k]) + " -> " +
                         std::to_string(counts[0][k]) + " pixels";
        }
    }
    if (out.any()) {
        // The event's shot dimmed, what differs in magenta.
        gfx::Bitmap shown(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto p = a.pixel(x, y);
                shown.setPixel(x, y, differs[std::size_t(y) * std::size_t(width) + std::size_t(x)]
                                         ? gfx::RGBA8{255, 0, 255, 255}
                                         : gfx::RGBA8{std::uint8_t(p.r / 3), std::uint8_t(p.g / 3), std::uint8_t(p.b / 3), 255});
            }
        out.picture = picture;
        (void)shown.writePNG(picture);
    }
    return out;
}

struct Results {
    std::vector<Chain> chains;
    // By chain and event: what the event left against the direct launch, and the runs' errors.
    std::map<std::pair<std::size_t, std::size_t>, Difference> differences;
    std::map<std::pair<std::size_t, std::size_t>, std::string> errors;
    // The two shots each cell compared, for looking.
    std::map<std::pair<std::size_t, std::size_t>, std::pair<fs::path, fs::path>> shots;
};

std::string cellName(const Device& d, const Chain& chain, const Event& event) {
    std::string name = d.name + "_" + chain.aid + "_" + event.name;
    for (auto& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// Runs every chain and direct launch of the device once, two at a time (a direct launch that
// several chains expect runs once), then compares each event's shot with its direct one.
const Results& resultsFor(const Device& d) {
    static std::map<std::string, std::unique_ptr<Results>> all;
    static std::map<std::string, std::unique_ptr<e2e::TempHome>> homes;
    auto& slot = all[d.name];
    if (slot) return *slot;
    slot = std::make_unique<Results>();
    auto& results = *slot;
    auto& home = homes[d.name];
    home = std::make_unique<e2e::TempHome>();
    results.chains = cameraChains(d);

    struct Run {
        std::string name, script, options;
        std::vector<std::string> shots;
        std::string errors;
    };
    std::vector<Run> runs;
    std::map<std::string, std::size_t> directRuns;  // by script and options
    const auto shoot = [&](const std::string& name) {
        return "dump " + (home->path / (name + ".txt")).string() + "\nsnapshot " + (home->path / (name + ".png")).string() + "\n";
    };
    // Each cell's chain run and shot, and its direct run and shot.
    std::map<std::pair<std::size_t, std::size_t>, std::array<std::size_t, 2>> cellRuns;
    std::map<std::pair<std::size_t, std::size_t>, std::array<std::string, 2>> cellShots;
    for (std::size_t i = 0; i < results.chains.size(); ++i) {
        const auto& chain = results.chains[i];
        const std::string first = "c" + std::to_string(i) + "-0";
        Run run{"c" + std::to_string(i),
                "wait-until camera-ready 120\n" + std::string(kStill) + chain.launch.setUp("portrait") + chain.settle + kStill + shoot(first),
                chain.launch.options, {first}, ""};
        const std::size_t chainRun = runs.size();
        runs.push_back(run);
        std::map<std::string, std::size_t> directIndex;  // the run of each of the chain's directs, by name
        for (const auto& direct : chain.directs) {
            std::string script = direct.orientation == "portrait" ? "" : "orient " + direct.orientation + "\n";
            script += "wait-until camera-ready 120\n" + std::string(kStill) + direct.launch.setUp(direct.orientation) + chain.settle + kStill;
            const auto key = script + "\n" + direct.launch.options;
            if (!directRuns.count(key)) {
                const std::string name = "d" + std::to_string(directRuns.size());
                directRuns[key] = runs.size();
                runs.push_back({name, script + shoot(name), direct.launch.options, {name}, ""});
            }
            directIndex[direct.name] = directRuns[key];
        }
        for (std::size_t e = 0; e < chain.events.size(); ++e) {
            const std::string shot = "c" + std::to_string(i) + "-" + std::to_string(e + 1);
            runs[chainRun].script += chain.events[e].steps + chain.settle + kStill + shoot(shot);
            runs[chainRun].shots.push_back(shot);
            const auto& expected = chain.events[e].direct;
            const std::size_t directRun = expected.empty() ? chainRun : directIndex.at(expected);
            cellRuns[{i, e}] = {chainRun, directRun};
            cellShots[{i, e}] = {shot, expected.empty() ? first : runs[directRun].name};
        }
    }
    e2e::runAtOnce(runs.size(), 2, [&](std::size_t i) {
        auto& run = runs[i];
        const auto folder = home->path / run.name;
        fs::create_directories(folder);
        const auto script = home->write(run.name + ".script", run.script);
        const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                            "--headless --virtual-clock --device " + d.name + " --camera-access granted --home " +
                                                (folder / "home").string() + " --script " + script.string() + " " +
                                                withPhotos(run.options, home->path),
                                            folder);
        if (result.status != 0) run.errors = run.name + ": " + result.errors;
    });
    std::map<std::string, Shot> shots;
    for (const auto& run : runs)
        for (const auto& name : run.shots) {
            Shot shot;
            shot.png = home->path / (name + ".png");
            shot.dump = e2e::readFile(home->path / (name + ".txt"));
            if (fs::exists(shot.png)) shot.picture = gfx::Bitmap::readPNG(shot.png).optional();
            shots[name] = std::move(shot);
        }
    const auto kept = fs::path(ORVELA_TEST_OUTPUT_DIR) / "e2e";
    fs::create_directories(kept);
    std::vector<std::pair<std::size_t, std::size_t>> keys;
    for (const auto& [key, runPair] : cellRuns) {
        keys.push_back(key);
        std::string errors;
        for (const auto index : runPair) errors += runs[index].errors;
        results.errors[key] = errors;
        results.shots[key] = {shots[cellShots[key][0]].png, shots[cellShots[key][1]].png};
        results.differences[key] = {};
    }
    e2e::runAtOnce(keys.size(), 2, [&](std::size_t n) {
        const auto key = keys[n];
        const auto& names = cellShots.at(key);
        const auto name = cellName(d, results.chains[key.first], results.chains[key.first].events[key.second]);
        results.differences.at(key) =
            compare(shots.at(names[0]), shots.at(names[1]), results.chains[key.first],
                    results.chains[key.first].events[key.second].levelLosesGreen, kept / ("matrix-" + name + "-differs.png"));
    });
    return results;
}

struct Cell {
    const Device* device;
    std::size_t chain, event;
    std::string name;
};

bool fullMatrix() {
    const char* value = std::getenv("ORVELA_FULL_MATRIX");
    return value && std::string(value) == "1";
}

std::vector<Cell> cells() {
    std::vector<const Device*> devices = {&kNotched};
    if (fullMatrix()) {
        devices.push_back(&kClassic);
        devices.push_back(&kTablet);
    }
    std::vector<Cell> out;
    for (const auto* d : devices) {
        const auto chains = cameraChains(*d);
        for (std::size_t c = 0; c < chains.size(); ++c)
            for (std::size_t e = 0; e < chains[c].events.size(); ++e) out.push_back({d, c, e, cellName(*d, chains[c], chains[c].events[e])});
    }
    return out;
}

void PrintTo(const Cell& cell, std::ostream* out) { *out << cell.name; }

class EventMatrixRun : public ::testing::TestWithParam<Cell> {};

}  // namespace

TEST_P(EventMatrixRun, TheEventLeavesTheStateADirectLaunchShows) {
    const Cell& cell = GetParam();
    const auto& results = resultsFor(*cell.device);
    const auto& chain = results.chains[cell.chain];
    const auto& event = chain.events[cell.event];
    const auto key = std::pair{cell.chain, cell.event};
    SCOPED_TRACE(cell.device->name + ": " + chain.aid + " after " + event.name);
    ASSERT_EQ(results.errors.at(key), "");
    const auto& difference = results.differences.at(key);
    if (difference.any())
        for (const auto& [shot, kept] : {std::pair{results.shots.at(key).first, "-event.png"}, std::pair{results.shots.at(key).second, "-direct.png"}})
            if (fs::exists(shot)) e2e::keepForLooking(shot, "matrix-" + cell.name + kept);
    if (difference.any() && (!event.knownFault.empty() || !event.meant.empty()))
        GTEST_SKIP() << (event.knownFault.empty() ? "as made: " + event.meant : event.knownFault) << " (tree lines " << std::count(difference.tree.begin(), difference.tree.end(), '\n')
                     << ", pixels outside the preview " << difference.outside << ", squares over it " << difference.overPreview
                     << (difference.marks.empty() ? "" : ", " + difference.marks) << ")";
    EXPECT_EQ(difference.tree, "") << "the camera screen's tree: - direct, + after the event";
    EXPECT_LE(difference.outside, Difference::kOutsideLimit) << "pixels outside the preview differ: " << difference.picture;
    EXPECT_LE(difference.overPreview, difference.overPreviewLimit) << "what covers the preview differs: " << difference.picture;
    EXPECT_EQ(difference.marks, "") << "the marks over the preview, direct -> after the event: " << difference.picture;
    if (event.levelLosesGreen) {
        EXPECT_LT(difference.green[0], difference.green[1] * 3 / 4) << "the level guide's tilt mark takes the grid colour, level as it is";
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, EventMatrixRun, ::testing::ValuesIn(cells()),
                         [](const ::testing::TestParamInfo<Cell>& cell) { return cell.param.name; });

}  // namespace event_matrix_run_tests
