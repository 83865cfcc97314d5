#pragma once
// An operating-system version, major.minor.patch, compared part by part (17.2 < 17.10).

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace device {

class SystemVersion {
public:
    int major = 0;
    int minor = 0;
    int patch = 0;

    constexpr SystemVersion() = default;
    constexpr SystemVersion(int majorPart, int minorPart = 0, int patchPart = 0)
        : major(majorPart), minor(minorPart), patch(patchPart) {}

    // "17", "17.4" or "17.4.1": one to three non-negative decimal parts; anything else is empty.
    static std::optional<SystemVersion> parse(std::string_view text);

    // At least major.minor(.patch): the run-time gates read this.
    constexpr bool isAtLeast(int majorPart, int minorPart = 0, int patchPart = 0) const {
        return *this >= SystemVersion(majorPart, minorPart, patchPart);
    }

    // "17.4.1", or "17.4" when the patch is 0.
    std::string description() const;

    friend constexpr auto operator<=>(const SystemVersion&, const SystemVersion&) = default;
    friend constexpr bool operator==(const SystemVersion&, const SystemVersion&) = default;
};

}  // namespace device
