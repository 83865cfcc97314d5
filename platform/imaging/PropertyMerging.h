// Merging image property dictionaries.
#pragma once

#include "platform/foundation/ValueDictionary.h"

namespace imaging {

// The base with the changes laid over it: a nested dictionary in both is merged key by key (so
// {"{TIFF}": {"Software": ..}} keeps the base's other TIFF entries); any other value of the
// changes replaces the base's. Keys keep the base's order, new keys follow.
foundation::ValueDictionary mergedProperties(const foundation::ValueDictionary& base,
                                             const foundation::ValueDictionary& changes);

}  // namespace imaging
