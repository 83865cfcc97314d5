#pragma once
// Scoped settings of the device the icons are drawn for: the device profile (its idiom and its
// telephoto camera) and the user's locale, each put back when the scope ends.

#include "platform/device/DeviceProfile.h"

#include <functional>
#include <optional>
#include <string>

namespace icon_test {

// Makes the named profile, changed by tweak, the current one; the default profile comes back
// afterwards.
class ProfileScope {
public:
    explicit ProfileScope(const std::string& name,
                          const std::function<void(device::DeviceProfile&)>& tweak = {});
    ~ProfileScope();
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;
};

// A tweak that gives the back telephoto camera's first format that field of view, or removes the
// telephoto camera when there is none.
std::function<void(device::DeviceProfile&)> telephotoFieldOfView(std::optional<double> degrees);

// Makes the locale of that identifier the user's current one; the user's own comes back
// afterwards.
class LocaleScope {
public:
    explicit LocaleScope(const std::string& identifier);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
};

}  // namespace icon_test
