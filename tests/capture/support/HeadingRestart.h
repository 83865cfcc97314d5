#pragma once
// The compass headings a started camera passes on, checked across a change that must start them
// again (a camera switch, an interface turn).

#include "capture/MainViewController.h"

#include <functional>

namespace testing_support {

// Feeds the started camera's location manager a heading, then one within its heading filter,
// which must be held back; after `restart`, a third heading within the filter of the first must
// come through. The simulated location source is reset afterwards.
void expectHeadingsStartAgainAfter(MainViewController& camera, const std::function<void()>& restart);

}  // namespace testing_support
