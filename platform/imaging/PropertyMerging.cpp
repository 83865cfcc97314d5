/*
 * Copies the base and writes each change into the copy, recursing where both sides hold a
 * dictionary, so neither argument is modified.
 */
#include "platform/imaging/PropertyMerging.h"

namespace imaging {

foundation::ValueDictionary mergedProperties(const foundation::ValueDictionary& base,
                                             const foundation::ValueDictionary& changes) {
    foundation::ValueDictionary result = base;
    for (const auto& [key, value] : changes) {
        const foundation::Value* existing = result.find(key);
        // A dictionary meeting a plain value, either way round, replaces it whole.
        if (existing && existing->ifDictionary() && value.ifDictionary())
            result.set(key, mergedProperties(*existing->ifDictionary(), *value.ifDictionary()));
        else
            result.set(key, value);
    }
    return result;
}

}  // namespace imaging
