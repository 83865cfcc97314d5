#pragma once
// The icon routines that draw text use the interface's shared font variants.

#include "common/Font+Features.h"

namespace artwork {
using app::withFeature;
using app::withRoundedAlternates;
using app::withSmallCaps;
}  // namespace artwork
