// The traits of an interface environment: idiom, display scale, light or dark style, size classes,
// the preferred text size and the display contrast. Windows take them from the screen and the device; views and view
// controllers inherit them from their window, with their overrides applied.
#pragma once

#include <optional>
#include <ostream>

namespace ui {

enum class UserInterfaceIdiom { unspecified = -1, phone = 0, pad = 1 };
enum class UserInterfaceStyle { unspecified = 0, light = 1, dark = 2 };
enum class UserInterfaceSizeClass { unspecified = 0, compact = 1, regular = 2 };
// The contrast the interface is shown in: high while the accessibility setting Increase Contrast
// is on.
enum class AccessibilityContrast { unspecified = -1, normal = 0, high = 1 };

// The orientation of the interface, by raw value.
enum class InterfaceOrientation { unknown = 0, portrait = 1, portraitUpsideDown = 2, landscapeRight = 3, landscapeLeft = 4 };
std::optional<InterfaceOrientation> interfaceOrientationFromRaw(int raw);
bool isLandscape(InterfaceOrientation orientation);

// Sets of interface orientations, as bits (1 << raw value).
enum InterfaceOrientationMask : unsigned {
    interfaceOrientationMaskPortrait = 1u << 1,
    interfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    interfaceOrientationMaskLandscapeRight = 1u << 3,
    interfaceOrientationMaskLandscapeLeft = 1u << 4,
    interfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
    interfaceOrientationMaskAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
    interfaceOrientationMaskAllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
};
// Whether the mask holds the orientation.
bool orientationMaskContains(unsigned mask, InterfaceOrientation orientation);

std::optional<UserInterfaceIdiom> userInterfaceIdiomFromRaw(int raw);
std::optional<UserInterfaceStyle> userInterfaceStyleFromRaw(int raw);
std::optional<UserInterfaceSizeClass> userInterfaceSizeClassFromRaw(int raw);
std::optional<AccessibilityContrast> accessibilityContrastFromRaw(int raw);

// Text size categories, in increasing order.
enum class ContentSizeCategory {
    unspecified = 0,
    extraSmall,
    small,
    medium,
    large,  // the default
    extraLarge,
    extraExtraLarge,
    extraExtraExtraLarge,
    accessibilityMedium,
    accessibilityLarge,
    accessibilityExtraLarge,
    accessibilityExtraExtraLarge,
    accessibilityExtraExtraExtraLarge,
};

class TraitCollection {
public:
    UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::unspecified;
    double displayScale = 0;
    UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::unspecified;
    UserInterfaceSizeClass horizontalSizeClass = UserInterfaceSizeClass::unspecified;
    UserInterfaceSizeClass verticalSizeClass = UserInterfaceSizeClass::unspecified;
    ContentSizeCategory preferredContentSizeCategory = ContentSizeCategory::unspecified;
    AccessibilityContrast accessibilityContrast = AccessibilityContrast::unspecified;

    // Whether colours could resolve differently under the two collections (style or contrast).
    bool hasDifferentColorAppearance(const TraitCollection& other) const;

    // The collection in force while the toolkit lays out, draws or calls trait callbacks of a view
    // (light style, large text, normal contrast outside of that). Named colours are looked up in
    // its contrast.
    static TraitCollection current();
    static void setCurrent(const TraitCollection& traits);

    friend bool operator==(const TraitCollection&, const TraitCollection&) = default;
};

// Whether a category is one of the accessibility sizes.
bool isAccessibilityCategory(ContentSizeCategory category);

std::ostream& operator<<(std::ostream& os, const TraitCollection& traits);

}  // namespace ui
