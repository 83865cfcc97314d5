#pragma once
// The device host: runs the application on a simulated device as a person (through a window) or
// a script (through commands) would use it. It configures the screen and device from a profile,
// points the settings and the library at their folders, launches the application with the
// delegate it is given, and then turns commands, mouse and keys into what the device would
// deliver: URLs, activities, quick actions, key commands, touches, hardware buttons, watch
// messages, changes of the run state, the passing of time, and pictures of the screen.
//
// Main thread only. Time passes on the dispatch clock: real in the executable (virtual with
// --virtual-clock), virtual in tests.

#include "host/Command.h"
#include "host/HostOptions.h"
#include "host/ShownFrames.h"
#include "platform/foundation/BuildSlowdown.h"
#include "platform/foundation/Result.h"
#include "platform/layers/DamageTracker.h"
#include "platform/ui/ApplicationDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Application;
class Touch;
class Window;
}  // namespace ui

namespace host {

class CommandChannel;
class ScreenWindow;

class Host {
public:
    using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>()>;

    // How often the window is drawn and polled, in seconds.
    static constexpr double kFrameInterval = 1.0 / 60;
    // A drag or pinch keeps its fingers down for at least this many frames (or as many as it
    // lasts), however slow the frames are.
    static constexpr int kFewestSweepFrames = 4;

    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads the device profile, prepares the folders, makes the shared application with a new
    // delegate, opens the window when one is wanted, and launches. A failure with a message when
    // the host cannot start; the application is then not launched.
    foundation::Result<void> start(const DelegateFactory& makeDelegate);

    // Runs the channel's commands as they come until `quit`, the end of the input (without a
    // window) or the closing of the window, keeping the main run loop going in between. A line
    // that cannot be read or carried out is reported on stderr ("line N: ...") and the run goes
    // on. Returns the number of such lines.
    int run(CommandChannel& channel);

    // Carries out one command. A failure with a message ("line N: ...") when it cannot be;
    // `quit` only sets quitRequested().
    foundation::Result<void> execute(const Command& command);

    // Lets the main run loop run for `seconds` (at least what is due now), polling and drawing
    // the window meanwhile.
    void runFor(double seconds);

    bool quitRequested() const { return quitRequested_; }

    // Tells the application that it ends and closes the window. Called by the destructor too.
    // The application's background tasks (captures being saved) are first waited for as long as
    // they move on; they are given up after kBackgroundGrace seconds (longer in a sanitizer's
    // slower build) in which none ended or noted progress. A wait longer than kQuietWait is told
    // on stderr, with its outcome.
    void finish();
    static constexpr double kBackgroundGrace = 60 * foundation::kBuildSlowdown;
    static constexpr double kQuietWait = 1;
    // Whether finish() gave up background work (the run then did not do all it was asked).
    bool backgroundWorkUnfinished() const { return backgroundWorkUnfinished_; }

    // Ends the run as `quit` would, at the next turn of the loop; safe in a signal handler
    // (SIGTERM).
    static void requestTermination();

    std::shared_ptr<ui::Application> application() const { return application_; }
    bool hasWindow() const { return screenWindow_ != nullptr; }

    // Snapshots whose file could not be written, counted once their writing has ended (at the
    // next snapshot or dump, or at finish()); each was reported on stderr ("line N: snapshot: ...").
    int failedSnapshots() const { return failedSnapshots_; }

private:
    std::shared_ptr<ui::Window> touchWindow() const;
    void beginTouch(gfx::Point point);
    // A move or lift at `timestamp` (the clock now when negative).
    void moveTouch(gfx::Point point, double timestamp = -1);
    // Runs the loop frame by frame for `seconds`, calling `moveTo` with each share of the way the
    // fingers have come (0 to 1, reaching 1 at the end) and the time they were there: a frame's
    // share once a frame, and after a slow frame the moves made meanwhile, catching up at most
    // a kFewestSweepFrames-th of the way. Returns the time of the last move.
    double sweep(double seconds, const std::function<void(double share, double timestamp)>& moveTo);
    void endTouch(gfx::Point point, double timestamp = -1);
    void sendKey(const Command::KeyChord& key);
    void pollWindow();
    void drawWindow();
    // A failure saying so when the point lies outside the screen.
    foundation::Result<void> checkOnScreen(const Command& command, gfx::Point point) const;
    // What `dump` writes: the run state, the standard settings as JSON, the haptics and sounds
    // since the last dump, the number of photos in the library, the chain of presented
    // controllers, the current camera's state, the URLs opened in other applications, the idle
    // timer, and the key window's views with the texts they show.
    std::string dumpText();
    // wait-until: lets the run loop run until the condition holds or the deadline passes (a
    // failure, with a message that says what was still missing). A wait that SIGTERM cuts short
    // is given up without a failure.
    foundation::Result<void> waitUntil(const Command& command);
    // What keeps the command's condition from holding now, or nothing when it holds.
    std::optional<std::string> unmetCondition(const Command& command);
    // Waits until the snapshot file being written is in place (or has failed, which is
    // reported and counted).
    void settleSnapshots();
    void finishBackgroundWork();
    // On the virtual clock, before a frame: waits (in real time, at most kWorkerCatchUp) until
    // the session's queues, the queues the camera's frames pass through and the global queues have
    // finished what they hold.
    void letWorkersCatchUp();
    static bool workersBusy();
    static constexpr double kWorkerCatchUp = 0.25 * foundation::kBuildSlowdown;

    HostOptions options_;
    std::shared_ptr<ui::Application> application_;
    std::unique_ptr<ScreenWindow> screenWindow_;
    // What the window shows of the key window's layers, for drawing only what changed.
    layers::DamageTracker windowDamage_;
    std::uint64_t windowAreasDrawn_ = 0;
    std::uint64_t windowPixelsDrawn_ = 0;
    std::shared_ptr<ui::Touch> touch_;
    std::shared_ptr<ui::Window> touchWindow_;
    bool quitRequested_ = false;
    bool windowClosed_ = false;
    bool finished_ = false;
    bool backgroundWorkUnfinished_ = false;
    bool started_ = false;
    // The volume buttons' hold on the system volume, while the application runs.
    std::optional<std::uint64_t> volumeButtonsHandler_;
    std::size_t feedbackDumped_ = 0;
    // What start() sets going on workers ahead of the first screen. The host waits for it before
    // it goes, so that a run that cannot start does not end while it is under way.
    std::vector<std::future<void>> warmUps_;
    // The snapshot being written on a worker: its message when the file could not be written.
    std::future<std::string> snapshotWrite_;
    int failedSnapshots_ = 0;
    // The camera frames shown (by the preview or the picture over it), and their count when
    // `wait-until settled` first found the camera settled.
    ShownFrames shownFrames_;
    std::optional<std::uint64_t> settledAtFrame_;
};

}  // namespace host
