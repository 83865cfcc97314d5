/*
 * Turns an impact into a FeedbackEvent with the style's raw value and an intensity, and records it
 * in the shared FeedbackLog.
 */
#include "platform/ui/ImpactFeedbackGenerator.h"

#include "platform/ui/FeedbackLog.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::optional<ImpactFeedbackGenerator::FeedbackStyle> ImpactFeedbackGenerator::styleFromRaw(int raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<FeedbackStyle>(raw);
}

ImpactFeedbackGenerator::ImpactFeedbackGenerator(FeedbackStyle style) : style_(style) {}

void ImpactFeedbackGenerator::impactOccurred() {
    impactOccurred(1.0);
}

void ImpactFeedbackGenerator::impactOccurred(double intensity) {
    FeedbackEvent event;
    event.kind = FeedbackEvent::Kind::impact;
    event.value = static_cast<int>(style_);
    // Finiteness is tested first because clamp would let NaN through; 1.7 becomes 1 and −0.2
    // becomes 0.
    event.intensity = std::isfinite(intensity) ? std::clamp(intensity, 0.0, 1.0) : 1.0;
    FeedbackLog::shared().record(std::move(event));
}

}  // namespace ui
