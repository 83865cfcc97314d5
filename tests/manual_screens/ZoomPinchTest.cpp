// The focus and white-balance screens' zoom pinch: twice the pinch's relative change added to the
// camera's zoom, held between 1 and the format's maximum with one light tap per pinch at an end,
// and the read-out that follows it and goes once the pinch ends.
#include "manual_screens/ZoomPinch.h"

#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Label.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zoom_pinch_tests {
namespace {

// A pinch whose state and scale the test sets.
class ScriptedPinch : public ui::PinchGestureRecognizer {
public:
    using ui::GestureRecognizer::setState;
};

// A scripted pinch on `screen` that tells `pinch` as the screens' recognisers tell it: from the
// recogniser's action, with the read-out's font and colour.
std::shared_ptr<ScriptedPinch> attachPinch(const std::shared_ptr<ui::View>& screen, ZoomPinch& pinch, ZoomPinch::Camera& camera) {
    const auto recognizer = std::make_shared<ScriptedPinch>();
    screen->addGestureRecognizer(recognizer);
    recognizer->addTarget([&screen, &pinch, &camera](ui::GestureRecognizer& reporting) {
        pinch.update(static_cast<ui::PinchGestureRecognizer&>(reporting), screen, camera, gfx::Font::systemFont(52),
                     gfx::Color::white());
    });
    return recognizer;
}

TEST(ZoomPinchTest, TheZoomFollowsThePinchWithinItsLimitsAndTheReadOutGoesAtTheEnd) {
    ui::Application::resetShared();
    ui::Screen::reset();
    capture::Device::resetAll();
    const auto device = capture::Device::defaultDevice(capture::MediaType::video);
    ASSERT_TRUE(device && device->activeFormat());
    const double cap = std::min(device->activeFormat()->videoMaxZoomFactor(), 10.0);
    auto window = ui::Window::make();
    auto screen = ui::View::make({0, 0, 390, 600});
    window->addSubview(screen);
    window->makeKeyAndVisible();

    std::vector<std::string> calls;
    std::vector<double> zooms;
    ZoomPinch::Camera camera;
    camera.began = [&] { calls.push_back("began"); };
    camera.setZoomFactor = [&](double z) { zooms.push_back(z); };
    camera.ended = [&] { calls.push_back("ended"); };
    camera.device = device;
    ZoomPinch pinch;
    const auto recognizer = attachPinch(screen, pinch, camera);
    const auto report = [&](ui::GestureRecognizer::State state, double scale) {
        recognizer->setScale(scale);
        recognizer->setState(state);
        dispatch::Clock::advance(0);
    };
    const auto lightTaps = [] {
        const auto all = ui::FeedbackLog::shared().descriptions();
        return std::count(all.begin(), all.end(), std::string("impact light"));
    };
    ui::FeedbackLog::shared().clear();

    report(ui::GestureRecognizer::State::began, 1);
    ASSERT_TRUE(pinch.label());
    EXPECT_EQ(pinch.label()->text(), "1.0×");
    // The device is at zoom 1: a pinch to 1.5 adds twice its half.
    report(ui::GestureRecognizer::State::changed, 1.5);
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_DOUBLE_EQ(zooms.back(), 2.0);
    EXPECT_EQ(pinch.label()->text(), "2.0×");
    // Below 1 the zoom stays at 1 with one light tap; further below, no second one.
    report(ui::GestureRecognizer::State::changed, 0.5);
    report(ui::GestureRecognizer::State::changed, 0.4);
    EXPECT_DOUBLE_EQ(zooms.back(), 1.0);
    EXPECT_EQ(lightTaps(), 1);
    // Far above the format's maximum the zoom stops there (the tap was this pinch's).
    report(ui::GestureRecognizer::State::changed, 100);
    EXPECT_DOUBLE_EQ(zooms.back(), cap);
    EXPECT_EQ(lightTaps(), 1);
    EXPECT_DOUBLE_EQ(pinch.lastScale(), 100);

    report(ui::GestureRecognizer::State::ended, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "ended"}));
    dispatch::Clock::advance(0.5);
    EXPECT_EQ(pinch.label(), nullptr) << "the read-out shrinks away";
}

// The read-out stays in the middle of the screen when the screen takes a new size mid-pinch (a
// turn swaps its width and height).
TEST(ZoomPinchTest, TheReadOutStaysCentredWhenTheScreenChangesSize) {
    ui::Application::resetShared();
    ui::Screen::reset();
    capture::Device::resetAll();
    auto window = ui::Window::make();
    auto screen = ui::View::make({0, 0, 390, 600});
    window->addSubview(screen);
    window->makeKeyAndVisible();
    ZoomPinch::Camera camera;
    camera.device = capture::Device::defaultDevice(capture::MediaType::video);
    ZoomPinch pinch;
    const auto recognizer = attachPinch(screen, pinch, camera);
    recognizer->setScale(1);
    recognizer->setState(ui::GestureRecognizer::State::began);
    dispatch::Clock::advance(0.2);
    ASSERT_TRUE(pinch.label());
    const auto expectCentred = [&](double x, double y) {
        screen->layoutIfNeeded();
        const auto label = pinch.label();
        EXPECT_NEAR(label->center().x, x, 1e-6);
        EXPECT_NEAR(label->center().y, y, 1e-6);
        EXPECT_NEAR(label->bounds().size.width, 300, 1e-6);
        EXPECT_NEAR(label->bounds().size.height, 100, 1e-6);
    };
    expectCentred(195, 300);
    screen->setBounds({0, 0, 600, 390});
    screen->setNeedsLayout();
    expectCentred(300, 195);
    recognizer->setState(ui::GestureRecognizer::State::ended);
    dispatch::Clock::advance(0.5);
    EXPECT_EQ(pinch.label(), nullptr);
}

}  // namespace
}  // namespace zoom_pinch_tests
