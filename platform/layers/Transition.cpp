#include "platform/layers/Transition.h"
namespace layers {
std::shared_ptr<Transition> Transition::make(std::string type, std::string subtype) { auto t = std::make_shared<Transition>(); t->type = std::move(type); t->subtype = std::move(subtype); return t; }
std::shared_ptr<Animation> Transition::clone() const { return std::shared_ptr<Animation>(new Transition(*this)); }
void Transition::apply(Layer&, double, double) const {}
}  // namespace layers
