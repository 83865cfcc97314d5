#pragma once
// One metadata badge, chosen by its number, with an optional text: 1 file type, 2 white balance,
// 3 colour space, 4 video, 5 depth-map label, 6 flash, 7 HDR, 8 Live Photo; 0 (and any other
// number) draws nothing. Setting either does not redraw: owners call setNeedsDisplay().

#include "platform/layers/Layer.h"

#include <optional>
#include <string>

class ExifAssetLayer : public layers::Layer {
public:
    ExifAssetLayer();

    int iconNumber() const { return iconNumber_; }
    void setIconNumber(int iconNumber) { iconNumber_ = iconNumber; }
    const std::optional<std::string>& string() const { return string_; }
    void setString(std::optional<std::string> string) { string_ = std::move(string); }

    void drawInContext(gfx::Context& ctx) override;
    // A copy starts without a badge, whatever this one shows.
    std::shared_ptr<layers::Layer> clone() const override;

private:
    int iconNumber_ = 0;
    std::optional<std::string> string_;
};
