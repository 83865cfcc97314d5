/*
 * Swaps the process-wide screen profile or locale in a constructor and resets it in the
 * destructor. The reset goes to the default, not to the previous setting, so an inner scope that
 * ends also undoes the outer one.
 */
#include "tests/artwork/support/AppearanceScopes.h"

#include "platform/foundation/Locale.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <memory>

namespace icon_test {

ProfileScope::ProfileScope(const std::string& name,
                           const std::function<void(device::DeviceProfile&)>& tweak) {
    // The name must be one that load finds, as its result is dereferenced and copied here.
    auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(name));
    if (tweak) tweak(*profile);
    ui::Screen::configure(std::move(profile));
}

ProfileScope::~ProfileScope() { ui::Screen::configure(nullptr); }

std::function<void(device::DeviceProfile&)> telephotoFieldOfView(std::optional<double> degrees) {
    // Captures degrees by value because the returned function outlives this call.
    return [degrees](device::DeviceProfile& profile) {
        std::erase_if(profile.cameras, [&](device::CameraProfile& camera) {
            if (camera.deviceType != device::deviceType::telephoto) return false;
            if (!degrees) return true;
            camera.formats.front().videoFieldOfView = *degrees;
            return false;
        });
    };
}

LocaleScope::LocaleScope(const std::string& identifier) {
    foundation::Locale::setCurrent(foundation::Locale(identifier));
}

LocaleScope::~LocaleScope() { foundation::Locale::setCurrent(std::nullopt); }

}  // namespace icon_test
