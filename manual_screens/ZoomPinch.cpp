/*
 * Turns the stages of a pinch into zoom requests to the camera and a zoom read-out that grows in
 * at the middle of the screen and shrinks away afterwards. Everything runs through one update call
 * per recognizer event: the start resets the shared state and builds the label, each change works
 * out a step from the previous scale and zoom, and the end fades the label out. The camera is
 * reached only through the callbacks and device handed in with each call, so a start has to come
 * before the changes that build on it.
 */
#include "manual_screens/ZoomPinch.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/foundation/CFormat.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/View.h"

#include <algorithm>

// Held by shared pointer so that the fade-out's completion can watch it weakly and do nothing once
// the owner is gone.
struct ZoomPinch::State {
    // The recognizer's scale at the previous update; the ratio to the new one gives the step.
    double lastScale = 0;
    // The zoom this pinch last asked for (0 before its first change). The device takes a zoom on
    // the session queue, so its own value lags behind a pinch on a busy machine: a pinch that went
    // on from it would fall short of where the fingers took it.
    double askedZoom = 0;
    std::shared_ptr<ui::Label> label;
    // The end tap plays once per pinch.
    bool edgeFeedbackDone = false;
};

ZoomPinch::ZoomPinch() : state_(std::make_shared<State>()) {}

ZoomPinch::~ZoomPinch() = default;

double ZoomPinch::lastScale() const { return state_->lastScale; }

std::shared_ptr<ui::Label> ZoomPinch::label() const { return state_->label; }

void ZoomPinch::update(ui::PinchGestureRecognizer& recognizer, const std::shared_ptr<ui::View>& screen,
                       const Camera& camera, const gfx::Font& font, const gfx::Color& colour) {
    State& s = *state_;
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began: {
            if (camera.began) camera.began();
            s.lastScale = 1;
            s.askedZoom = 0;
            s.edgeFeedbackDone = false;
            if (s.label) s.label->removeFromSuperview();
            auto label = ui::Label::make({0, 0, 300, 100});
            label->setTextColor(colour);
            label->setTextAlignment(ui::TextAlignment::center);
            label->setFont(app::withMonospacedDigits(font));
            label->setText(foundation::CFormat::format("%0.1f×", s.lastScale));
            label->setAlpha(0);
            label->setTransform(gfx::AffineTransform::scaling(0.1, 0.1));
            // Held in the middle of the screen by constraints, so a turn or a new size keeps it there.
            label->setTranslatesAutoresizingMaskIntoConstraints(false);
            screen->addSubview(label);
            ui::LayoutConstraint::activate({
                label->widthAnchor().constraintEqualToConstant(300),
                label->heightAnchor().constraintEqualToConstant(100),
                label->centerXAnchor().constraintEqualTo(screen->centerXAnchor()),
                label->centerYAnchor().constraintEqualTo(screen->centerYAnchor()),
            });
            s.label = label;
            ui::View::animate(0.1, [label] {
                label->setAlpha(1);
                label->setTransform(gfx::AffineTransform::identity());
            });
            return;
        }
        case ui::GestureRecognizer::State::changed: {
            const auto& device = camera.device;
            if (!device) return;
            // The first change starts from the device's zoom, later ones from the last request.
            const double z0 = s.askedZoom > 0 ? s.askedZoom : device->videoZoomFactor();
            const double scale = recognizer.scale();
            const double last = s.lastScale;
            // The relative change in scale counts double: from zoom 2, a scale going from 1 to 1.1
            // gives 2 + 2 * 2 * 0.1 = 2.4.
            double z = z0 + 2 * z0 * (scale / last - 1);
            const auto activeFormat = device->activeFormat();
            // Without an active format the cap is 1, which leaves no room to zoom.
            const double cap = std::min(activeFormat ? activeFormat->videoMaxZoomFactor() : 1.0, 10.0);
            const auto edgeTap = [&s] {
                s.edgeFeedbackDone = true;
                ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
                app::hapticImpact(generator);
            };
            if (z > cap) {
                z = cap;
                // The direction test keeps the tap for a pinch that pushes against the limit, not
                // one moving back from beyond it.
                if (!s.edgeFeedbackDone && scale > last) edgeTap();
            } else if (z < 1) {
                if (!s.edgeFeedbackDone && scale < last) edgeTap();
                z = 1;
            }
            if (camera.setZoomFactor) camera.setZoomFactor(z);
            // The clamped value is stored, so overshoot does not pile up and reversing the fingers
            // moves the zoom at once.
            s.askedZoom = z;
            if (s.label) s.label->setText(foundation::CFormat::format("%0.1f×", z));
            s.lastScale = scale;
            return;
        }
        case ui::GestureRecognizer::State::ended:
        case ui::GestureRecognizer::State::cancelled: {
            if (camera.ended) camera.ended();
            s.edgeFeedbackDone = false;
            const auto label = s.label;
            if (!label) return;
            const std::weak_ptr<State> weakState = state_;
            const std::weak_ptr<ui::View> weakScreen = screen;
            ui::View::animate(
                0.1,
                [label] {
                    label->setAlpha(0);
                    label->setTransform(gfx::AffineTransform::scaling(0.1, 0.1));
                },
                [weakState, weakScreen, label](bool) {
                    const auto state = weakState.lock();
                    const auto shown = weakScreen.lock();
                    // Off the window the label stays in the state, and the next pinch's start
                    // removes it.
                    if (!state || !shown || !shown->window()) return;
                    label->removeFromSuperview();
                    // A new pinch may have put its own label here during the fade, and that one
                    // must stay.
                    if (state->label == label) state->label.reset();
                });
            return;
        }
        default: return;
    }
}
