#pragma once
// The live camera preview. Until frames are drawn into it, it shows an even dark grey.

#include "platform/ui/View.h"

#include <memory>

namespace capture {
class PreviewLayer;
}

class PreviewView : public ui::View {
public:
    PreviewView();
    static std::shared_ptr<PreviewView> make() { return std::make_shared<PreviewView>(); }

    // The backing layer, which shows the capture session's frames.
    std::shared_ptr<capture::PreviewLayer> videoPreviewLayer() const;
};
