// The camera-roll button's picture of the newest photo: from what the library and the file keep
// beside the photo, without decoding the photo itself, and made from the photo only when nothing
// kept covers the button.
#include "tests/support/OpaqueInk.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/CameraRollButtonDelegate.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/imaging/DecodeCounter.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/Library.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "platform/ui/FeedbackLog.h"

#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace camera_roll_button_tests {
namespace {

using foundation::Bytes;

// More than a megapixel, so that decoding it whole counts as a large decode.
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

// A green photo of the type, with a stored thumbnail of that longer side (none for 0).
Bytes greenPhoto(const char* type, int thumbnailSide) {
    auto pixels = imaging::PixelBuffer::make(kWidth, kHeight, imaging::PixelFormat::bgra8);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = pixels->row(y);
        for (int x = 0; x < kWidth; ++x) {
            row[4 * x + 0] = 0;
            row[4 * x + 1] = 200;
            row[4 * x + 2] = 0;
            row[4 * x + 3] = 255;
        }
    }
    auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
    foundation::ValueDictionary properties;
    if (thumbnailSide > 0) properties.set(imaging::property::thumbnailMaxPixelSize, thumbnailSide);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(pixels), properties)) << destination->error();
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

class CameraRollButtonTest : public test_support::PhotoLibraryTest {
protected:
    // Saves the photo without the grid's kept picture, as a library written before it had them.
    std::string save(const Bytes& bytes) {
        std::string identifier;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, bytes);
            identifier = request->placeholderLocalIdentifier();
        });
        EXPECT_TRUE(outcome);
        return identifier;
    }

    bool keptPictureExists(const std::string& identifier) const {
        return std::filesystem::exists(photos::AssetThumbnail::fileFor(library->folder(), identifier));
    }

    // The picture the button shows once the main queue has run.
    static layers::Contents shownPicture(CameraRollButton& button) {
        dispatch::RunLoop::main().runDue();
        const auto& layers = button.layer()->sublayers();
        return layers.empty() ? nullptr : layers.front()->contents();
    }
};

TEST_F(CameraRollButtonTest, ShowsTheStoredThumbnailWithoutDecodingThePhoto) {
    // A HEIF photo saved without the grid's picture (a JPEG gets one at its save): a button of 64
    // points wants at most 64 × 3 pixels a side, which the stored thumbnail of 320 covers.
    const auto identifier = save(greenPhoto("public.heic", 320));
    ASSERT_FALSE(keptPictureExists(identifier));
    const auto before = imaging::DecodeCounter::largeDecodes();
    const auto button = CameraRollButton::make();
    button->loadLastPhotoThumbnail();
    EXPECT_EQ(imaging::DecodeCounter::largeDecodes(), before);
    // Nor is the grid's picture made behind the button's back.
    EXPECT_FALSE(keptPictureExists(identifier));
    const auto picture = shownPicture(*button);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 320);
    EXPECT_EQ(picture->pixelHeight(), 240);
}

TEST_F(CameraRollButtonTest, PrefersTheGridsKeptPicture) {
    const auto identifier = save(greenPhoto("public.heic", 320));
    const auto kept = photos::AssetThumbnail::make(*imaging::ImageSource::create(greenPhoto("public.jpeg", 0)).value());
    ASSERT_TRUE(kept);
    ASSERT_TRUE(photos::AssetThumbnail::keep(photos::AssetThumbnail::fileFor(library->folder(), identifier), *kept));

    const auto before = imaging::DecodeCounter::largeDecodes();
    const auto button = CameraRollButton::make();
    EXPECT_EQ(imaging::DecodeCounter::largeDecodes(), before);
    const auto picture = shownPicture(*button);
    ASSERT_TRUE(picture);
    // The kept picture's shorter side is 512.
    EXPECT_EQ(picture->pixelHeight(), 512);
}

TEST_F(CameraRollButtonTest, MakesThePictureFromThePhotoWhenNothingKeptCoversTheButton) {
    // No stored thumbnail, and one too small for the button: both are made from the photo, filling
    // the button without being enlarged.
    const double side = 64 * ui::Screen::main()->scale();
    for (const int thumbnailSide : {0, 80}) {
        SCOPED_TRACE(thumbnailSide);
        save(greenPhoto("public.heic", thumbnailSide));
        const auto button = CameraRollButton::make();
        const auto picture = shownPicture(*button);
        ASSERT_TRUE(picture);
        EXPECT_GE(picture->pixelHeight(), side);
        EXPECT_GE(picture->pixelWidth(), side);
    }
}

TEST_F(CameraRollButtonTest, APhotoThatNoLongerDecodesShowsAGlyph) {
    save(greenPhoto("public.heic", 320));
    // The newest photo's file cut short: neither its thumbnail nor the photo decodes.
    auto broken = greenPhoto("public.jpeg", 0);
    broken.resize(64);
    save(broken);
    const auto button = CameraRollButton::make();
    const auto picture = shownPicture(*button);
    ASSERT_TRUE(picture);
    EXPECT_EQ(button->layer()->sublayers().front()->contentsGravity(), layers::ContentsGravity::center);
}

}  // namespace
// A capture's picture arrives as the sensor took it, turned a quarter from a portrait photo. In
// whatever orientation the interface stands, the new photo shows on the button as it stands once
// reloaded from the library: upright in the window. (A phone's camera screen stays portrait on the
// device and turns its buttons to stand upright in the window, so they stand unturned in it.)
TEST_F(CameraRollButtonTest, ACapturesPictureIsTurnedToStandUprightInTheWindow) {
    const struct {
        ui::InterfaceOrientation orientation;
        double turn;
    } cases[] = {{ui::InterfaceOrientation::portrait, std::numbers::pi / 2},
                 {ui::InterfaceOrientation::portraitUpsideDown, -std::numbers::pi / 2},
                 {ui::InterfaceOrientation::landscapeLeft, std::numbers::pi},
                 {ui::InterfaceOrientation::landscapeRight, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        const auto window = ui::Window::make(ui::Screen::main()->bounds());
        window->setInterfaceOrientation(c.orientation, false);
        const auto button = CameraRollButton::make();
        window->addSubview(button);
        button->setThumbnail(std::make_shared<gfx::Bitmap>(40, 30), 0);
        const auto& layers = button->layer()->sublayers();
        ASSERT_FALSE(layers.empty());
        const auto turn = layers.front()->transform().affine();
        const double angle = std::atan2(turn.b, turn.a);
        EXPECT_NEAR(std::remainder(angle - c.turn, 2 * std::numbers::pi), 0, 1e-9) << angle;
    }
}

namespace {

// Counts the taps that open the camera roll.
class RollOwner : public CameraRollButtonDelegate {
public:
    std::vector<std::pair<bool, bool>> opened;
    void openCameraRoll(bool animated, bool stopsSession) override { opened.emplace_back(animated, stopsSession); }
    void requestPhotoLibraryAccess() override {}
};

// The number badge: made at the first number beside the top right corner where the button was
// then, reused and redrawn for the next, gone at a zero or a reload; a reload also sets the picture
// straight again.
TEST_F(CameraRollButtonTest, TheNumberBadgeLivesFromAPositiveNumberToAZeroOrAReload) {
    const auto window = ui::Window::make(ui::Screen::main()->bounds());
    const auto button = CameraRollButton::make();
    button->setFrame({20, 20, 66, 66});
    window->addSubview(button);
    window->layoutIfNeeded();
    const auto badge = [&]() -> std::shared_ptr<layers::Layer> {
        const auto& layers = button->layer()->sublayers();
        return layers.size() > 1 ? layers.back() : nullptr;
    };
    const auto picture = std::make_shared<gfx::Bitmap>(40, 30);
    button->setThumbnail(picture, 3);
    const auto first = badge();
    ASSERT_TRUE(first);
    EXPECT_EQ(button->badgeNumber(), 3);
    EXPECT_EQ(first->frame(), (gfx::Rect{42, 4, 20, 20}));
    EXPECT_EQ(first->cornerRadius(), 10);
    button->setFrame({20, 20, 100, 100});
    window->layoutIfNeeded();
    button->setThumbnail(picture, 5);
    EXPECT_EQ(badge(), first) << "the badge is reused";
    EXPECT_EQ(button->badgeNumber(), 5);
    EXPECT_EQ(first->frame(), (gfx::Rect{42, 4, 20, 20})) << "the badge stays where it was made";
    button->setThumbnail(picture, 0);
    EXPECT_EQ(badge(), nullptr);
    EXPECT_EQ(button->badgeNumber(), 0);

    button->setThumbnail(picture, 3);
    ASSERT_TRUE(badge());
    button->loadLastPhotoThumbnail();
    EXPECT_EQ(badge(), nullptr);
    const auto turn = button->layer()->sublayers().front()->transform().affine();
    EXPECT_NEAR(std::atan2(turn.b, turn.a), 0, 1e-12) << "a reload shows the library's picture unturned";
}

// A tap opens the camera roll, animated and with the session stopped; a finger that slides off
// the button before it lifts opens nothing.
TEST_F(CameraRollButtonTest, OnlyAFingerLiftedOnTheButtonOpensTheCameraRoll) {
    const auto window = ui::Window::make(ui::Screen::main()->bounds());
    const auto button = CameraRollButton::make();
    button->setFrame({20, 20, 66, 66});
    window->addSubview(button);
    window->layoutIfNeeded();
    const auto owner = std::make_shared<RollOwner>();
    button->setDelegate(owner);

    auto touch = window->touchBegan({50, 50});
    window->touchEnded({50, 50}, touch);
    ASSERT_EQ(owner->opened.size(), 1u);
    EXPECT_EQ(owner->opened.front(), std::make_pair(true, true));

    touch = window->touchBegan({50, 50});
    window->touchMoved({50, 300}, touch);
    window->touchEnded({50, 300}, touch);
    EXPECT_EQ(owner->opened.size(), 1u);
}

// A capture's picture fades and grows in; the badge is dark orange behind an orange number; the
// pulse of a capture under way empties the picture and breathes without end until switched off;
// a press shrinks the button to 0.95 keeping the turn its owner gave it.
TEST_F(CameraRollButtonTest, TheSwapThePulseTheBadgeColourAndThePress) {
    const auto window = ui::Window::make(ui::Screen::main()->bounds());
    const auto button = CameraRollButton::make();
    button->setFrame({20, 20, 66, 66});
    window->addSubview(button);
    window->layoutIfNeeded();
    const auto image = button->layer()->sublayers().front();
    const auto only = [&]() -> std::shared_ptr<const layers::AnimationGroup> {
        const auto keys = image->animationKeys();
        EXPECT_EQ(keys.size(), 1u);
        return keys.empty() ? nullptr : std::dynamic_pointer_cast<const layers::AnimationGroup>(image->animationForKey(keys.front()));
    };
    const auto basic = [](const layers::AnimationGroup& group, std::size_t i) {
        return std::dynamic_pointer_cast<const layers::BasicAnimation>(group.animations.at(i));
    };

    const auto picture = std::make_shared<gfx::Bitmap>(40, 30);
    button->setThumbnail(picture, 3);
    const auto swap = only();
    ASSERT_TRUE(swap);
    EXPECT_DOUBLE_EQ(swap->duration, 0.2);
    ASSERT_EQ(swap->animations.size(), 2u);
    EXPECT_EQ(basic(*swap, 0)->keyPath, "opacity");
    EXPECT_EQ(basic(*swap, 0)->fromValue.doubleValue(), 0.0);
    EXPECT_EQ(basic(*swap, 0)->toValue.doubleValue(), 1.0);
    EXPECT_EQ(basic(*swap, 1)->keyPath, "transform.scale");
    EXPECT_EQ(basic(*swap, 1)->fromValue.doubleValue(), 0.1);
    EXPECT_EQ(basic(*swap, 1)->toValue.doubleValue(), 1.0);
    EXPECT_EQ(image->contents(), picture);

    const auto orange = gfx::Color::named("Orange");
    ASSERT_TRUE(orange);
    const auto badge = button->layer()->sublayers().back();
    EXPECT_EQ(badge->backgroundColor(), gfx::Color(orange->red() * 0.2, orange->green() * 0.2, orange->blue() * 0.2,
                                                   orange->alpha() * 0.2 + 0.8));
    EXPECT_DOUBLE_EQ(badge->borderWidth(), 0);

    button->setWaitingAnimation(true);
    EXPECT_EQ(image->contents(), nullptr) << "the pulse empties the picture";
    const auto pulse = only();
    ASSERT_TRUE(pulse);
    EXPECT_DOUBLE_EQ(pulse->duration, 0.5);
    EXPECT_TRUE(pulse->autoreverses);
    EXPECT_TRUE(std::isinf(pulse->repeatCount));
    EXPECT_EQ(pulse->timingFunction, layers::MediaTimingFunction(0.75, 0, 0.25, 1));
    ASSERT_EQ(pulse->animations.size(), 2u);
    EXPECT_EQ(basic(*pulse, 0)->keyPath, "transform.scale");
    EXPECT_EQ(basic(*pulse, 0)->fromValue.doubleValue(), 1.0);
    EXPECT_EQ(basic(*pulse, 0)->toValue.doubleValue(), 0.95);
    EXPECT_EQ(basic(*pulse, 1)->keyPath, "backgroundColor");
    EXPECT_EQ(basic(*pulse, 1)->fromValue.colorValue(), image->backgroundColor());
    EXPECT_EQ(basic(*pulse, 1)->toValue.colorValue(), gfx::Color::fromWhite(1, 0.5));
    button->setWaitingAnimation(false);
    EXPECT_TRUE(image->animationKeys().empty());
    EXPECT_EQ(image->contents(), nullptr) << "empty until the next picture";

    button->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    ui::FeedbackLog::shared().clear();
    const auto touch = window->touchBegan({53, 53});
    {
        // The press: a light tap felt, and 0.2 s ease-out to 0.95, the turn kept.
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_EQ(std::count(felt.begin(), felt.end(), "impact light"), 1);
        const auto shrink = button->layer()->animationForKey("transform");
        ASSERT_TRUE(shrink);
        EXPECT_DOUBLE_EQ(shrink->duration, 0.2);
        ASSERT_TRUE(shrink->timingFunction);
        EXPECT_EQ(*shrink->timingFunction, layers::MediaTimingFunction::easeOut());
    }
    dispatch::Clock::advance(0.3);
    const auto pressed = button->transform();
    EXPECT_NEAR(std::hypot(pressed.a, pressed.b), 0.95, 1e-9);
    EXPECT_NEAR(std::atan2(pressed.b, pressed.a), std::numbers::pi / 2, 1e-9);
    window->touchCancelled(touch);
    dispatch::Clock::advance(0.3);
    const auto restored = button->transform();
    EXPECT_NEAR(std::hypot(restored.a, restored.b), 1, 1e-9);
    EXPECT_NEAR(std::atan2(restored.b, restored.a), std::numbers::pi / 2, 1e-9);
}

// A new button: no frame, one touch at a time and none shared, a continuous corner with a faint
// white edge, and no badge; a badge layer starts at 0.
TEST_F(CameraRollButtonTest, ANewButtonIsBuiltPlain) {
    const auto button = CameraRollButton::make();
    EXPECT_EQ(button->frame(), gfx::Rect{});
    EXPECT_FALSE(button->isMultipleTouchEnabled());
    EXPECT_TRUE(button->isExclusiveTouch());
    EXPECT_EQ(button->layer()->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_EQ(button->layer()->borderColor(), gfx::Color::fromWhite(1, 0.06));
    EXPECT_DOUBLE_EQ(button->layer()->borderWidth(), 1);
    EXPECT_EQ(button->badgeNumber(), 0);
    EXPECT_EQ(button->layer()->sublayers().size(), 1u) << "the picture only, no badge";
    EXPECT_EQ(NumberLabelLayer().number(), 0);
}

// An empty library leaves the picture the button shows as it is.
TEST_F(CameraRollButtonTest, AnEmptyLibraryLeavesThePictureAsItIs) {
    const auto button = CameraRollButton::make();
    const auto image = button->layer()->sublayers().front();
    const auto picture = std::make_shared<gfx::Bitmap>(8, 8);
    image->setContents(picture);
    button->loadLastPhotoThumbnail();
    for (int turn = 0; turn < 3; ++turn) {
        dispatch::Clock::advance(0.2);
        dispatch::RunLoop::main().runDue();
    }
    EXPECT_EQ(image->contents(), picture);
}

// Without access to the library the button shows the grey background, whatever the reason.
TEST_F(CameraRollButtonTest, WithoutLibraryAccessTheButtonIsGrey) {
    const auto grey = gfx::Color::named("Grey");
    ASSERT_TRUE(grey);
    for (const auto status : {photos::AuthorizationStatus::notDetermined, photos::AuthorizationStatus::denied,
                              photos::AuthorizationStatus::restricted}) {
        SCOPED_TRACE(static_cast<int>(status));
        library->setAuthorizationStatus(status);
        EXPECT_EQ(CameraRollButton::make()->backgroundColor(), grey);
    }
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    EXPECT_EQ(CameraRollButton::make()->backgroundColor().value_or(gfx::Color::black()).alpha(), 0);
}

// The badge's number is orange, centred in the 18 points from x = 1, about the middle height.
TEST(CameraRollBadge, TheNumberIsDrawnInOrangeCentred) {
    const auto badge = std::make_shared<NumberLabelLayer>();
    badge->setFrame({0, 0, 20, 20});
    badge->setNumber(3);
    const auto picture = gfx::renderImage({20, 20}, 4, false, [&] { badge->drawInContext(*gfx::currentContext()); });
    const auto orange = gfx::Color::named("Orange");
    ASSERT_TRUE(orange);
    const auto ink = test_support::OpaqueInk::of(picture, 4, *orange);
    EXPECT_EQ(ink.offColour, 0);
    ASSERT_GT(ink.painted, 20) << "the digit is drawn";
    EXPECT_NEAR(ink.centreX, 10, 1.5);
    EXPECT_NEAR(ink.centreY, 10, 2);
}

}  // namespace

}  // namespace camera_roll_button_tests
