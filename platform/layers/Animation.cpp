#include "platform/layers/Animation.h"
#include "platform/dispatch/Clock.h"
namespace layers {
double currentMediaTime() { return dispatch::Clock::now(); }
void Animation::setValue(foundation::Value v, const std::string& k) { values_[k] = std::move(v); }
foundation::Value Animation::value(const std::string& k) const { auto it = values_.find(k); return it == values_.end() ? foundation::Value() : it->second; }
double Animation::cycleDuration(double d) const { return d; }
double Animation::activeDuration(double d) const { return d; }
std::optional<double> Animation::progressAt(double, double) const { return std::nullopt; }
double Animation::curvedProgress(double p) const { return p; }
}  // namespace layers
