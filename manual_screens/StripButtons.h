#pragma once
// How the manual screens reach the control strip's buttons on a notched phone: the first button of
// a kind among the strip's subviews, shown highlighted or normal (0.2 s, ease-out). A button with a
// value read-out changes its flag without the background. No strip or no such button: nothing.

#include "common/PreviewButtonType.h"

#include <memory>

class ControlStripButton;
class ControlStripView;

namespace manual_screens {

std::shared_ptr<ControlStripButton> findStripButton(const std::shared_ptr<ControlStripView>& strip,
                                                    PreviewButtonType type);
void highlightStripButton(const std::shared_ptr<ControlStripView>& strip, PreviewButtonType type, bool highlighted);

}  // namespace manual_screens
