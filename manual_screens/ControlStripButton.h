#pragma once
// A button of the control strip on notched phones, of a manual-control kind; the manual screens
// find it among the strip's subviews by its kind and show it highlighted or normal.

#include "camera_screen/PreviewButtonType.h"
#include "platform/ui/View.h"

#include <memory>

namespace layers {
class Layer;
class TextLayer;
}  // namespace layers

class ControlStripButton : public ui::View {
public:
    ControlStripButton() = default;
    static std::shared_ptr<ControlStripButton> make() { return std::make_shared<ControlStripButton>(); }

    PreviewButtonType buttonType = PreviewButtonType::none;
    bool isHighlighted = false;
    // The value read-out of a button that shows one; such a button is highlighted without the
    // background change.
    std::shared_ptr<layers::TextLayer> label1;
    std::shared_ptr<layers::Layer> divider;

    // "PSBHighlight" at alpha 0.3 with a dark divider; transparent with a faint white one.
    void setHighlightedBackground();
    void setNormalBackground();
};
