/*
 * Saves the traits in force, installs the given ones, and puts the saved ones back when destroyed.
 */
#include "platform/ui/CurrentTraits.h"

namespace ui {

CurrentTraits::CurrentTraits(const TraitCollection& traits) : saved_(TraitCollection::current()) {
    TraitCollection::setCurrent(traits);
}

CurrentTraits::~CurrentTraits() { TraitCollection::setCurrent(saved_); }

}  // namespace ui
