/*
 * Fills a fresh attributes value on each call; a missing kern is passed on as empty, not as zero.
 */
#include "artwork/IconText.h"

namespace artwork {

gfx::TextAttributes centredTextAttributes(const gfx::Font& font, const gfx::Color& color,
                                          std::optional<double> kern) {
    gfx::TextAttributes attributes;
    attributes.alignment = gfx::TextAlignment::center;
    attributes.font = font;
    attributes.foregroundColor = color;
    attributes.kern = kern;
    return attributes;
}

}  // namespace artwork
