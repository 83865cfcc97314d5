#pragma once
// The light and dark forms of the map style.

namespace maps {

enum class MapAppearance : int { light = 0, dark = 1 };

}  // namespace maps
