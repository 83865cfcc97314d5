// The platform's application main loop, defined by the device host.
#include "platform/ui/ApplicationMain.h"

#include "host/CommandChannel.h"
#include "host/Host.h"
#include "host/HostOptions.h"
#include "host/IconSheet.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/ProcessHeap.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace ui {

int ApplicationMain(int argc, char** argv, std::function<std::shared_ptr<ApplicationDelegate>()> makeDelegate) {
    // First, while the process has one thread.
    foundation::ProcessHeap::limitArenas();
    const auto options = host::HostOptions::parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "orvela: %s\n%s", options.error().c_str(), host::HostOptions::usage());
        return 2;
    }
    if (options->verbose) foundation::setLogThreshold(foundation::LogLevel::Debug);
    if (options->help) {
        std::fputs(host::HostOptions::usage(), stdout);
        return 0;
    }
    if (!options->iconSheets.empty()) {
        const auto written = IconSheet::writeAll(options->iconSheets);
        if (!written) {
            std::fprintf(stderr, "orvela: %s\n", written.error().c_str());
            return 1;
        }
        for (const auto& path : *written) std::printf("%s\n", path.c_str());
        return 0;
    }

    // The script is read before the application starts, so that a missing one launches nothing.
    std::unique_ptr<host::CommandChannel> channel;
    if (!options->script.empty()) {
        auto read = host::CommandChannel::fromFile(options->script);
        if (!read) {
            std::fprintf(stderr, "orvela: %s\n", read.error().c_str());
            return 1;
        }
        channel = std::move(*read);
    } else {
        channel = host::CommandChannel::fromDescriptor(STDIN_FILENO);
    }

    // SIGTERM ends the run as `quit` does, so captures under way are still saved.
    struct sigaction termination {};
    termination.sa_handler = [](int) { host::Host::requestTermination(); };
    sigemptyset(&termination.sa_mask);
    sigaction(SIGTERM, &termination, nullptr);

    // On the virtual clock the run starts at the wall clock's time and then moves only as the
    // script does.
    if (options->virtualClock && !dispatch::Clock::isVirtual()) dispatch::Clock::useVirtualTime(dispatch::Clock::now());

    host::Host deviceHost(*options);
    if (const auto started = deviceHost.start(makeDelegate); !started) {
        std::fprintf(stderr, "orvela: %s\n", started.error().c_str());
        return 1;
    }
    int failures = deviceHost.run(*channel);
    deviceHost.finish();
    // Snapshot files are written while the run goes on; those that failed count as failed lines.
    failures += deviceHost.failedSnapshots();
    // Photos given up at the end were not saved: the run did not do all it was asked either.
    if (deviceHost.backgroundWorkUnfinished()) ++failures;
    // Lines that failed did not stop the run, but the run did not do all it was asked.
    return failures == 0 ? 0 : 1;
}

}  // namespace ui
