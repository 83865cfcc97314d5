#pragma once
// A transition of a layer's whole appearance: added to a layer (under the key "transition" when no
// key is given), it takes a snapshot of the layer as it renders at that moment, and for its
// duration shows the snapshot giving way to the layer's current look: fading, pushed out, covered
// (move in), uncovered (reveal) or turned in on a cube (cube), from the side named by the subtype.

#include "platform/layers/Animation.h"
#include "platform/gfx/Bitmap.h"

#include <memory>
#include <string>

namespace layers {

namespace TransitionType {
inline constexpr const char* fade = "fade";
inline constexpr const char* push = "push";
inline constexpr const char* moveIn = "moveIn";
inline constexpr const char* reveal = "reveal";
// The layer turns about its middle line, edge on at half time: the old look turns away, the new
// look turns in (subtype fromLeft and fromRight about the vertical line, fromTop and fromBottom
// about the horizontal one).
inline constexpr const char* flip = "flip";
// The old look turns away on one face of a cube while the new one turns in on the next face, from
// the side the subtype names.
inline constexpr const char* cube = "cube";
}  // namespace TransitionType

namespace TransitionSubtype {
inline constexpr const char* fromLeft = "fromLeft";
inline constexpr const char* fromRight = "fromRight";
inline constexpr const char* fromTop = "fromTop";
inline constexpr const char* fromBottom = "fromBottom";
}  // namespace TransitionSubtype

class Transition : public Animation {
public:
    Transition() = default;
    static std::shared_ptr<Transition> make(std::string type = TransitionType::fade,
                                            std::string subtype = {});
    std::shared_ptr<Animation> clone() const override;

    std::string type = TransitionType::fade;  // an unknown type fades
    std::string subtype;                        // none: from the left (push, move in, reveal)
    double startProgress = 0;
    double endProgress = 1;

    // Set by the layer when the transition is added: the rendering it leaves behind.
    std::shared_ptr<const gfx::Bitmap> snapshot;

    void apply(Layer& presentation, double parentTime, double effectiveDuration) const override;

protected:
    Transition(const Transition&) = default;
};

}  // namespace layers
