#pragma once
// What a manual-control button over the preview tells its owner (a manual screen, or the camera
// controller for the quick-settings drawer's buttons).

#include "common/PreviewButtonType.h"

class PreviewScreenButtonDelegate {
public:
    virtual ~PreviewScreenButtonDelegate() = default;
    // A tap on a button of that kind.
    virtual void previewScreenButtonPressed(PreviewButtonType type) = 0;

protected:
    PreviewScreenButtonDelegate() = default;
    PreviewScreenButtonDelegate(const PreviewScreenButtonDelegate&) = default;
    PreviewScreenButtonDelegate& operator=(const PreviewScreenButtonDelegate&) = default;
};
