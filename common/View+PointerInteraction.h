// The pointer interaction a tablet gives a view that is its own pointer delegate.
#pragma once

#include <memory>

#include "platform/ui/PointerInteraction.h"
#include "platform/ui/View.h"

namespace app {

// On a tablet, puts one pointer interaction in `interaction` on `view`, with the view as its
// delegate. Nothing where `interaction` already holds one, on a phone, or while the view is not yet
// owned by a shared pointer (its owner calls again once it is); a view that is no pointer delegate
// gets none.
void addPointerInteractionOnPad(ui::View& view, std::shared_ptr<ui::PointerInteraction>& interaction);

}  // namespace app
