// The widget extension's process: sets up the device, folders, clock and position as the system
// would, then enters the extension, whose chosen bundle runs the command of the command line.
#include "host/HomeFolder.h"
#include "host/halvo/HalvoCommand.h"
#include "host/halvo/HalvoOptions.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileSystem.h"
#include "platform/location/SimulatedLocationSource.h"
#include "platform/widgets/WidgetHost.h"
#include "widget/ExtensionMain.h"

#include <iostream>
#include <memory>

// Status 2 stands for a bad command line or a set-up that failed; once the command runs, its own 0
// or 1 is returned. The profile, folders, clock and position are all set before the extension is
// entered, because the widgets are made and asked in there.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto options = halvo::parseHalvoOptions(arguments);
    if (!options) {
        std::cerr << "halvo: " << options.error() << "\n" << halvo::halvoUsage();
        return 2;
    }
    // Answered before the profile is loaded and the settings folder made, so asking for help works
    // without either.
    if (options->help) {
        std::cout << halvo::halvoUsage();
        return 0;
    }

    auto loaded = device::DeviceProfile::load(options->device.empty() ? std::string(device::DeviceProfile::kDefaultName)
                                                                      : options->device);
    if (!loaded) {
        std::cerr << "halvo: " << loaded.error() << "\n";
        return 2;
    }
    const auto profile = std::make_shared<const device::DeviceProfile>(std::move(loaded).value());
    // runHalvoCommand() gets its profile through DeviceProfile::current(), so this has to come
    // before the extension is entered.
    device::DeviceProfile::setCurrent(profile);

    if (!options->home.empty()) {
        if (const auto refusal = host::HomeFolder::refusal(options->home)) {
            std::cerr << "halvo: " << *refusal << "\n";
            return 2;
        }
    }
    std::error_code ignored;
    // Made absolute so that both keep their meaning if the current folder changes later.
    const auto config = std::filesystem::absolute(options->configFolder(), ignored);
    const auto data = std::filesystem::absolute(options->dataFolder(), ignored);
    // Creates the settings folder alone; the data folder is just named to DeviceStorage below.
    if (const auto made = host::HomeFolder::create(config); !made) {
        std::cerr << "halvo: " << made.error() << "\n";
        return 2;
    }
    defaults::UserDefaults::setStorageFolder(config);
    device::DeviceStorage::setDataFolder(data);

    // Simulated time: the run is the same every time for the same --now.
    dispatch::Clock::useVirtualTime(options->now.value_or(dispatch::Clock::now()));

    // Without --location the shared source is left as it is, authorization included.
    if (options->location) {
        auto& place = location::SimulatedLocationSource::shared();
        place.setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
        place.setLocation(location::Location({options->location->latitude, options->location->longitude},
                                             options->location->altitude, 5, 5, -1, -1, foundation::Date::now()));
    }

    // The back cameras are looked up from system version 16 on; earlier versions pass an empty
    // list.
    const int bundleNumber = widget::widgetBundleNumber(profile->systemVersion,
                                                        profile->systemVersion.isAtLeast(16) ? widget::discoverBackCameras()
                                                                                             : std::vector<capture::DeviceType>{});
    int status = 0;
    // Registered before widget::main(), which leads to the call. The captures by reference hold
    // because main()'s locals outlive that call, and `status` carries the outcome out of it.
    widgets::WidgetHost::setBundleRunner([&](std::vector<widgets::WidgetConfiguration> widgets) {
        status = halvo::runHalvoCommand(*options, bundleNumber, std::move(widgets), std::cout, std::cerr);
        return status;
    });
    widget::main();
    return status;
}
