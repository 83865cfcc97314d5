/*
 * Converts raw integers to trait enums with range checks and keeps one collection in force per
 * thread. Setting that collection also passes its style and contrast on to the colour classes, so
 * the three stay in step only when changes go through setCurrent(). Code that needs other traits
 * for a while saves current(), sets its own and sets the saved copy back.
 */
#include "platform/ui/TraitCollection.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/ColorCatalog.h"

namespace ui {

namespace trait_collection {

TraitCollection& currentTraits() {
    // Built on a thread's first use and separate for each thread, so a change made on one thread
    // is not seen on another.
    static thread_local TraitCollection traits = [] {
        TraitCollection t;
        t.userInterfaceStyle = UserInterfaceStyle::light;
        t.preferredContentSizeCategory = ContentSizeCategory::large;
        t.accessibilityContrast = AccessibilityContrast::normal;
        return t;
    }();
    return traits;
}

}  // namespace trait_collection

std::optional<InterfaceOrientation> interfaceOrientationFromRaw(int raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<InterfaceOrientation>(raw);
}

bool isLandscape(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::landscapeLeft || orientation == InterfaceOrientation::landscapeRight;
}

bool orientationMaskContains(unsigned mask, InterfaceOrientation orientation) {
    // The raw value is the bit number: landscapeLeft is 4 and tests 16. unknown tests bit 0, which
    // none of the named masks holds.
    return (mask & (1u << static_cast<unsigned>(orientation))) != 0;
}

std::optional<UserInterfaceIdiom> userInterfaceIdiomFromRaw(int raw) {
    // The range starts at -1 because unspecified has that raw value here, unlike the style and
    // size class enums, where it is 0.
    if (raw < -1 || raw > 1) return std::nullopt;
    return static_cast<UserInterfaceIdiom>(raw);
}

std::optional<UserInterfaceStyle> userInterfaceStyleFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<UserInterfaceStyle>(raw);
}

std::optional<UserInterfaceSizeClass> userInterfaceSizeClassFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<UserInterfaceSizeClass>(raw);
}

std::optional<AccessibilityContrast> accessibilityContrastFromRaw(int raw) {
    if (raw < -1 || raw > 1) return std::nullopt;
    return static_cast<AccessibilityContrast>(raw);
}

bool TraitCollection::hasDifferentColorAppearance(const TraitCollection& other) const {
    return userInterfaceStyle != other.userInterfaceStyle || accessibilityContrast != other.accessibilityContrast;
}

TraitCollection TraitCollection::current() { return trait_collection::currentTraits(); }

void TraitCollection::setCurrent(const TraitCollection& traits) {
    trait_collection::currentTraits() = traits;
    // Dynamic colours resolve against the style in force.
    gfx::Color::setCurrentStyle(traits.userInterfaceStyle == UserInterfaceStyle::dark ? gfx::InterfaceStyle::dark
                                                                                       : gfx::InterfaceStyle::light);
    // Only high selects high contrast; unspecified counts as normal, just as an unspecified style
    // counts as light above.
    gfx::ColorCatalog::setCurrentContrast(traits.accessibilityContrast == AccessibilityContrast::high
                                              ? gfx::ColorContrast::high
                                              : gfx::ColorContrast::normal);
}

bool isAccessibilityCategory(ContentSizeCategory category) {
    // Depends on the declaration order of the enum: a new ordinary size must be added before
    // accessibilityMedium.
    return category >= ContentSizeCategory::accessibilityMedium;
}

std::ostream& operator<<(std::ostream& os, const TraitCollection& t) {
    return os << "TraitCollection(idiom " << static_cast<int>(t.userInterfaceIdiom) << ", scale " << t.displayScale
              << ", style " << static_cast<int>(t.userInterfaceStyle) << ", size classes "
              << static_cast<int>(t.horizontalSizeClass) << "/" << static_cast<int>(t.verticalSizeClass)
              << ", text size " << static_cast<int>(t.preferredContentSizeCategory) << ", contrast "
              << static_cast<int>(t.accessibilityContrast) << ")";
}

}  // namespace ui
