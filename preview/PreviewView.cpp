/*
 * Backs the view with a preview layer from construction on, which is what makes the unchecked cast
 * in videoPreviewLayer valid.
 */
#include "preview/PreviewView.h"

#include "platform/capture/PreviewLayer.h"

PreviewView::PreviewView() : ui::View(capture::PreviewLayer::make(), gfx::Rect{}) {
    setBackgroundColor(gfx::Color::fromWhite(0.1, 1.0));
}

std::shared_ptr<capture::PreviewLayer> PreviewView::videoPreviewLayer() const {
    return std::static_pointer_cast<capture::PreviewLayer>(layer());
}
