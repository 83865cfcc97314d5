/*
 * Hands out one shared instance per name, built on first use and kept until the process ends, so
 * repeated calls return the same pointer.
 */
#include "platform/imaging/ColorSpace.h"

namespace imaging {

std::shared_ptr<ColorSpace> ColorSpace::named(Name name) {
    static const auto srgb = std::make_shared<ColorSpace>(Name::sRGB);
    static const auto p3 = std::make_shared<ColorSpace>(Name::displayP3);
    // A value other than displayP3 falls back to sRGB, as in identifier().
    return name == Name::displayP3 ? p3 : srgb;
}

std::shared_ptr<ColorSpace> ColorSpace::sRGB() { return named(Name::sRGB); }
std::shared_ptr<ColorSpace> ColorSpace::displayP3() { return named(Name::displayP3); }

std::string_view ColorSpace::identifier() const {
    return name_ == Name::displayP3 ? "Display P3" : "sRGB IEC61966-2.1";
}

}  // namespace imaging
