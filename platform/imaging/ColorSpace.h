#pragma once
// A named colour space: what pictures are rendered in and tagged with. Immutable and shared.

#include <memory>
#include <string_view>

namespace imaging {

class ColorSpace {
public:
    enum class Name { sRGB = 0, displayP3 = 1 };

    static std::shared_ptr<ColorSpace> sRGB();
    static std::shared_ptr<ColorSpace> displayP3();
    // The shared instance for the name.
    static std::shared_ptr<ColorSpace> named(Name name);

    Name name() const { return name_; }
    // The colour space's identifier as files name it: "sRGB IEC61966-2.1" or "Display P3".
    std::string_view identifier() const;

    explicit ColorSpace(Name name) : name_(name) {}

private:
    Name name_;
};

}  // namespace imaging
