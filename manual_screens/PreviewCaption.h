#pragma once
// The small unit captions that the manual screens lay over the camera's picture ("ev", "iso",
// "sec", "kelvin"), in their automatic mode's "Subtitle" colour. The picture behind them is the
// same in the light and the dark appearance, and is often a mid grey: the light appearance's
// subtitle grey was all but invisible there (1.05:1), so a caption takes the dark appearance's
// lighter grey in both, over a soft dark shadow that keeps it apart from a grey or light picture.

#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"

class PreviewCaption {
public:
    // The "Subtitle" colour as it reads over the picture.
    static gfx::Color subtitle();
    // Gives a caption's layer its soft dark shadow.
    static void addShadow(layers::Layer& caption);
};
