// The traits in force on this thread for as long as the object lives, then those from before:
// dynamic colours resolve in its light or dark style, whoever draws or resolves them meanwhile.
#pragma once

#include "platform/ui/TraitCollection.h"

namespace ui {

class CurrentTraits {
public:
    explicit CurrentTraits(const TraitCollection& traits);
    ~CurrentTraits();
    CurrentTraits(const CurrentTraits&) = delete;
    CurrentTraits& operator=(const CurrentTraits&) = delete;

private:
    TraitCollection saved_;
};

}  // namespace ui
