// Haptic impacts of a style: a physical tap of a light, medium or heavy mass, soft or rigid.
#pragma once

#include "platform/ui/FeedbackGenerator.h"

#include <optional>

namespace ui {

class ImpactFeedbackGenerator : public FeedbackGenerator {
public:
    enum class FeedbackStyle : int { light = 0, medium = 1, heavy = 2, soft = 3, rigid = 4 };
    // The style of that raw value, or nothing for a value that names none.
    static std::optional<FeedbackStyle> styleFromRaw(int raw);

    explicit ImpactFeedbackGenerator(FeedbackStyle style = FeedbackStyle::medium);

    FeedbackStyle style() const { return style_; }

    void impactOccurred();
    // An intensity outside 0...1 is clamped to it; a non-finite one counts as 1.
    void impactOccurred(double intensity);

    std::string kindName() const override { return "impact"; }

private:
    FeedbackStyle style_;
};

}  // namespace ui
