#pragma once
// The text style of the icon routines that draw words and numbers: centred in the rectangle it is
// drawn into, in one font and colour, with an optional kern.

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

#include <optional>

namespace artwork {

gfx::TextAttributes centredTextAttributes(const gfx::Font& font, const gfx::Color& color,
                                          std::optional<double> kern = std::nullopt);

}  // namespace artwork
