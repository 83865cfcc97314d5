#include "app/AppMain.h"

#include "app/AppDelegate.h"
#include "platform/ui/ApplicationMain.h"

#include <memory>

namespace app {

int appMain(int argc, char** argv) {
    // The status tells a normal end (0) from options the host could not use or a host that could
    // not start, which the process reports rather than hides.
    return ui::ApplicationMain(argc, argv, [] { return std::make_shared<AppDelegate>(); });
}

}  // namespace app
