#include "platform/layers/AnimationValue.h"
namespace layers {
std::optional<double> AnimationValue::doubleValue() const { if (auto p = get<double>()) return *p; return std::nullopt; }
std::optional<bool> AnimationValue::boolValue() const { if (auto p = get<bool>()) return *p; return std::nullopt; }
std::optional<gfx::Point> AnimationValue::pointValue() const { return std::nullopt; }
std::optional<gfx::Size> AnimationValue::sizeValue() const { return std::nullopt; }
std::optional<gfx::Rect> AnimationValue::rectValue() const { return std::nullopt; }
std::optional<gfx::Color> AnimationValue::colorValue() const { return std::nullopt; }
std::optional<Transform3D> AnimationValue::transformValue() const { return std::nullopt; }
std::optional<gfx::Path> AnimationValue::pathValue() const { return std::nullopt; }
Contents AnimationValue::contentsValue() const { return nullptr; }
AnimationValue AnimationValue::interpolate(const AnimationValue& a, const AnimationValue&, double) { return a; }
std::optional<AnimationValue> AnimationValue::add(const AnimationValue&, const AnimationValue&) { return std::nullopt; }
std::optional<AnimationValue> AnimationValue::subtract(const AnimationValue&, const AnimationValue&) { return std::nullopt; }
std::ostream& operator<<(std::ostream& os, const AnimationValue&) { return os; }
}  // namespace layers
