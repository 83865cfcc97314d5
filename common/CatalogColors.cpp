/*
 * Asks the catalogue on each call; the fallback pair is built regardless.
 */
#include "common/CatalogColors.h"

namespace app {

gfx::Color orange() {
    return gfx::Color::named("Orange").value_or(
        gfx::Color::dynamic(gfx::Color(1, 149.0 / 255, 0), gfx::Color(1, 159.0 / 255, 10.0 / 255)));
}

}  // namespace app
