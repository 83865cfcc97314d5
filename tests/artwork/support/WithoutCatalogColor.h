#pragma once
// Takes a colour out of the shared colour catalogue for the life of the guard, and puts back what
// was there.

#include "platform/gfx/Color.h"
#include "platform/gfx/RecordingContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace icon_test {

class WithoutCatalogColor {
public:
    explicit WithoutCatalogColor(std::string name);
    ~WithoutCatalogColor();
    WithoutCatalogColor(const WithoutCatalogColor&) = delete;
    WithoutCatalogColor& operator=(const WithoutCatalogColor&) = delete;

    // Whether the catalogue held the colour.
    bool wasThere() const { return saved_.has_value(); }

private:
    std::string name_;
    std::optional<gfx::Color> saved_;
};

// Records draw while the catalogue lacks the named colour, which it must hold beforehand (the
// test fails otherwise); the colour is put back afterwards.
std::shared_ptr<gfx::RecordingContext> recordWithout(const std::string& colour,
                                                     const std::function<void()>& draw);

}  // namespace icon_test
