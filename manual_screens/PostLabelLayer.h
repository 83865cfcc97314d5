#pragma once
// The small read-out beside the focus screen's lens position: at the near end a text (the
// camera's minimum focus distance, "12 cm"), at the far end an infinity sign, nothing between. It
// draws only when its owner asks it to redisplay. Main thread.

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"

#include <memory>
#include <optional>
#include <string>

class PostLabelLayer : public layers::Layer {
public:
    // What the layer shows (raw values).
    enum class ImageType { nothing = 0, text = 1, infinity = 2 };

    PostLabelLayer();
    static std::shared_ptr<PostLabelLayer> make() { return std::make_shared<PostLabelLayer>(); }

    // Attributes of labelText (font, colours, stroke, kerning, baseline), given by the screen.
    gfx::TextAttributes postLabelAttributes;
    // 0 nothing, 1 labelText, 2 the infinity sign; any other value draws nothing.
    int imageType = 0;
    // The infinity sign's colour; without one the sign is drawn white.
    std::optional<gfx::Color> highlightColor;
    std::string labelText;

    // A copy (a presentation copy) starts empty: only the drawn contents go with it.
    std::shared_ptr<layers::Layer> clone() const override;
    // The layer's drawing (its draw hook): what imageType selects.
    void drawLabel(gfx::Context& ctx) const;

    // "N cm" (with a no-break space) for a minimum focus distance in whole millimetres.
    static std::string centimetresText(int millimetres);

protected:
    PostLabelLayer(const PostLabelLayer& other);
};
