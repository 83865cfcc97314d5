/*
 * Draws the square button that shows the newest photo and opens the camera roll when tapped. The
 * picture lives in a separate layer inside the view, so it can be turned, pulsed or replaced while
 * the view itself carries the press scaling. A picture arrives in one of two ways: a load from the
 * photo library, which hands its result to the main queue, or a fresh capture passed in directly,
 * which is turned upright and may bring a numbered badge. Loading from the library undoes that
 * turn and drops the badge. The waiting pulse clears the old picture, so it has to start before
 * the new thumbnail is set, not after.
 */
#include "camera_screen/CameraRollButton.h"

#include "common/CatalogColors.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/OrientationMapping.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transform3D.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/FetchResult.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/ImageRequestOptions.h"
#include "platform/photos/Library.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace camera_roll_button {

constexpr const char* kWaitingAnimationKey = "waitingAnimation";
// The turn that shows a capture's preview (in the sensor's landscape orientation) upright: a
// quarter turn from the device's own upright, less the turn at which the button stands on the
// device (the window's interface turn and the turns of the views under it, the button's own with
// them), so that the new photo stands as the reloaded one does however the device is held.
double thumbnailAngle(const ui::View& button) {
    // Two points one unit apart along the button's x axis, converted to window coordinates, give
    // its real direction there. This picks up the turns of the views above it as well as its own.
    const auto origin = button.convertPointTo({0, 0}, nullptr);
    const auto across = button.convertPointTo({1, 0}, nullptr);
    const double inWindow = std::atan2(across.y - origin.y, across.x - origin.x);
    const auto window = button.window();
    const double interface = window ? orientation_mapping::screenAngleOrZero(window->interfaceOrientation()) : 0;
    // An upright button in an unturned interface gives pi/2 - 0 - 0, a quarter turn. A button
    // already standing a quarter turn clockwise has an across vector of (0, 1), so inWindow is
    // pi/2 and the picture needs no turn.
    return std::numbers::pi / 2 - inWindow - interface;
}

gfx::Color grey() { return gfx::Color::named("Grey").value_or(gfx::Color::fromWhite(0.56, 1)); }

// Any status other than authorized counts as no access, and the button then falls back to the grey
// background.
bool libraryAuthorized() {
    return photos::Library::shared()->authorizationStatus() == photos::AuthorizationStatus::authorized;
}

// A layer that is not a view's own animates its property changes implicitly. The change runs
// inside the transaction, before commit, so callers may capture locals by reference.
void setWithoutAnimation(const std::function<void()>& change) {
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    layers::Transaction::setAnimationDuration(0);
    change();
    layers::Transaction::commit();
}

// Whether the picture fills a square of `side` without being enlarged.
bool covers(const gfx::Bitmap& picture, gfx::Size side) {
    // Both sides must reach the target, because aspect fill scales by the larger ratio. For a
    // target of 192 x 192 pixels, 256 x 192 passes and 256 x 144 does not.
    return picture.pixelWidth() >= side.width && picture.pixelHeight() >= side.height;
}

// Shows the newest photo's picture on the main queue; nothing (a file that no longer decodes)
// shows a warning glyph, not a blank square.
void show(const std::shared_ptr<layers::Layer>& layer, std::shared_ptr<const gfx::Bitmap> picture, double scale) {
    // Held weakly because the block runs later: if the button has gone by then, the block does
    // nothing.
    const std::weak_ptr<layers::Layer> weakImage = layer;
    dispatch::Queue::main()->async([weakImage, picture = std::move(picture), scale] {
        const auto shown = weakImage.lock();
        if (!shown) return;
        shown->setBackgroundColor(gfx::Color::fromWhite(1, 0.8));
        if (picture) {
            // Set each time, since an earlier warning glyph may have left the gravity at center.
            shown->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
            shown->setContents(picture);
            return;
        }
        const auto glyph = ui::Image::systemImage("exclamationmark.triangle",
                                                  ui::Image::SymbolConfiguration{20, gfx::FontWeight::regular});
        // The glyph keeps its own size instead of filling the square, so the layer's contents
        // scale must match the scale it is rendered at.
        shown->setContentsGravity(layers::ContentsGravity::center);
        shown->setContentsScale(scale);
        shown->setContents(std::make_shared<const gfx::Bitmap>(glyph->rendered(gfx::Color::fromWhite(0.35), scale)));
    });
}

}  // namespace camera_roll_button

// ---- Badge -------------------------------------------------------------------------------------------

NumberLabelLayer::NumberLabelLayer() {
    // The base draws only layers with a draw hook or a delegate: the hook marks this one as drawing.
    drawHook = [](layers::Layer&, gfx::Context&) {};
}

// Copies as this class, so that the copy keeps its own drawInContext and not the base layer's.
std::shared_ptr<layers::Layer> NumberLabelLayer::clone() const {
    return std::shared_ptr<layers::Layer>(new NumberLabelLayer(*this));
}

void NumberLabelLayer::drawInContext(gfx::Context& ctx) {
    layers::Layer::drawInContext(ctx);
    // The text is drawn without being given a context, so ctx has to be the current one while it
    // draws.
    gfx::ContextScope scope(ctx.shared_from_this());
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 13)
                          .value_or(gfx::Font::systemFont(13, gfx::FontWeight::medium));
    gfx::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = app::orange();
    attributes.alignment = gfx::TextAlignment::center;
    const gfx::AttributedString text(std::to_string(number_), attributes);
    ctx.saveGState();
    // Centres the line by its height: in a badge 20 high, a line height of 16 puts the text at y =
    // 2. The 18 wide box starting at x = 1 leaves one point on either side.
    text.drawInRect({{1, (bounds().size.height - font.lineHeight()) / 2}, {18, 18}});
    ctx.restoreGState();
}

// ---- Button ------------------------------------------------------------------------------------------

CameraRollButton::CameraRollButton() : ui::View(gfx::Rect{}), imageLayer_(std::make_shared<layers::Layer>()) {
    setMultipleTouchEnabled(false);
    setExclusiveTouch(true);
    layer()->setCornerCurve(layers::CornerCurve::continuous);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0.06));
    layer()->setBorderWidth(1);

    imageLayer_->setContentsScale(ui::Screen::main()->scale());
    imageLayer_->setBackgroundColor(gfx::Color::fromWhite(1, 0.2));
    imageLayer_->setCornerCurve(layers::CornerCurve::continuous);
    imageLayer_->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    imageLayer_->setMasksToBounds(true);
    layer()->addSublayer(imageLayer_);
    loadLastPhotoThumbnail();
}

void CameraRollButton::loadLastPhotoThumbnail() {
    // Removes the turn setThumbnail gave to a capture's preview; a library picture is shown
    // without one.
    camera_roll_button::setWithoutAnimation([this] { imageLayer_->setTransform(layers::Transform3D::identity()); });
    if (camera_roll_button::libraryAuthorized()) {
        // Clears the grey that an earlier load without access may have left.
        setBackgroundColor(gfx::Color::fromWhite(0, 0));
        // The newest photo alone, not every photo of the library.
        photos::FetchOptions options;
        // Descending order, so that the limit of one keeps the newest photo and not the oldest.
        options.sortDescriptors = {{"creationDate", false}};
        options.fetchLimit = 1;
        const auto assets = photos::Library::shared()->fetchAssets(options);
        if (const auto newest = assets.firstObject()) {
            const double scale = ui::Screen::main()->scale();
            // In pixels, not points: at a scale of 3 the side is 192.
            const gfx::Size side{64 * scale, 64 * scale};
            const auto manager = photos::ImageManager::defaultManager();
            // The picture at hand first (the grid's kept picture, else the thumbnail the file
            // stores), so that a return to the camera does not decode a whole photo for a square of
            // 64 points; only when there is none is the picture made from the photo.
            photos::ImageRequestOptions quick;
            quick.deliveryMode = photos::ImageRequestDeliveryMode::fastFormat;
            // The handler writes to a local variable that is read straight after the call, so it
            // must have run before requestImage returns.
            quick.isSynchronous = true;
            std::optional<gfx::Bitmap> image;
            manager->requestImage(*newest, side, photos::ContentMode::aspectFill, quick,
                                  [&image](std::optional<gfx::Bitmap> made, const photos::ImageRequestInfo&) {
                                      image = std::move(made);
                                  });
            // A stored thumbnail smaller than the button (an imported photo's) gives way to a
            // picture made to the button's size.
            if (image && !camera_roll_button::covers(*image, side)) {
                manager->requestImage(*newest, side, photos::ContentMode::aspectFill,
                                      [&image](std::optional<gfx::Bitmap> made) {
                                          // If nothing could be made, the smaller thumbnail stays;
                                          // a soft picture is better than the warning glyph.
                                          if (made) image = std::move(made);
                                      });
            }
            camera_roll_button::show(imageLayer_, image ? std::make_shared<const gfx::Bitmap>(std::move(*image)) : nullptr,
                                     scale);
        }
    } else {
        setBackgroundColor(camera_roll_button::grey());
    }
    // Done with or without library access: the badge belongs to the capture shown before.
    if (numberLabel_) numberLabel_->removeFromSuperlayer();
    numberLabel_.reset();
}

// Shows a capture with a short fade and growth, then updates the badge; a badgeNumber of 0 removes
// it. The animations leave the layer's own opacity and scale alone, so nothing needs restoring
// when they end.
void CameraRollButton::setThumbnail(std::shared_ptr<const gfx::Bitmap> image, int badgeNumber) {
    auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    auto grow = layers::BasicAnimation::make("transform.scale");
    grow->fromValue = 0.1;
    grow->toValue = 1.0;
    auto group = layers::AnimationGroup::make();
    group->animations = {fade, grow};
    group->duration = 0.2;
    imageLayer_->add(group);
    imageLayer_->setContents(std::move(image));
    // A warning glyph from an earlier load may have set the gravity to center.
    imageLayer_->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    camera_roll_button::setWithoutAnimation([this] { imageLayer_->setTransform(layers::Transform3D::rotation(camera_roll_button::thumbnailAngle(*this), 0, 0, 1)); });

    if (badgeNumber == 0) {
        if (numberLabel_) numberLabel_->removeFromSuperlayer();
        numberLabel_.reset();
        return;
    }
    // The badge is made once and reused for later numbers, until a zero or a library load drops
    // it.
    if (!numberLabel_) {
        const auto tint = app::orange();
        numberLabel_ = std::make_shared<NumberLabelLayer>();
        numberLabel_->setContentsScale(ui::Screen::main()->scale());
        numberLabel_->setCornerRadius(10);
        // Leaves 4 points to the top and right edges: on a button 64 wide the badge spans x = 40
        // to 60. The place is worked out here alone, so the button needs its size before the first
        // badge.
        numberLabel_->setFrame({{bounds().size.width - 24, 4}, {20, 20}});
        // A fifth of the tint over black: with an opaque tint the alpha is 0.2 + 0.8 = 1, so the
        // picture does not show through.
        numberLabel_->setBackgroundColor(
            gfx::Color(tint.red() * 0.2, tint.green() * 0.2, tint.blue() * 0.2, tint.alpha() * 0.2 + 0.8));
        numberLabel_->setBorderWidth(0);
        numberLabel_->setBorderColor(tint);
        layer()->addSublayer(numberLabel_);
    }
    numberLabel_->setNumber(badgeNumber);
}

void CameraRollButton::setWaitingAnimation(bool waiting) {
    // Clears the entry animation of setThumbnail too, so ending the wait after a thumbnail is set
    // cuts its fade short. It also keeps a repeated start from stacking pulses.
    imageLayer_->removeAllAnimations();
    if (!waiting) return;
    imageLayer_->setContents(layers::Contents{});
    auto scale = layers::BasicAnimation::make("transform.scale");
    scale->fromValue = 1.0;
    scale->toValue = 0.95;
    auto tint = layers::BasicAnimation::make("backgroundColor");
    tint->fromValue = imageLayer_->backgroundColor();
    tint->toValue = gfx::Color::fromWhite(1, 0.5);
    auto pulse = layers::AnimationGroup::make();
    pulse->animations = {scale, tint};
    pulse->duration = 0.5;
    pulse->timingFunction = layers::MediaTimingFunction(0.75, 0, 0.25, 1);
    // Half a second out and half a second back, so one full pulse takes a second and repeats
    // without a jump.
    pulse->autoreverses = true;
    pulse->repeatCount = std::numeric_limits<double>::infinity();
    imageLayer_->add(pulse, camera_roll_button::kWaitingAnimationKey);
}

// The running animation is itself the state; no separate flag has to be kept in step. The entry
// animation is added without this key and so does not count as waiting.
bool CameraRollButton::isWaiting() const { return imageLayer_->animationForKey(camera_roll_button::kWaitingAnimationKey) != nullptr; }

void CameraRollButton::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto area = bounds();
    camera_roll_button::setWithoutAnimation([&] {
        // Bounds and position are set, not the frame, because the layer may carry the turn from
        // setThumbnail and a frame is not reliable under a rotation.
        imageLayer_->setBounds({{0, 0}, area.size});
        imageLayer_->setPosition({area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});
        // The picture clips itself, so it follows the radius given to the button's layer; a
        // changed radius reaches it at the next layout.
        imageLayer_->setCornerRadius(layer()->cornerRadius());
    });
}

void CameraRollButton::animateScale(double scale) {
    // Setting the transform replaces the whole of it, so the present turn is read first and put
    // back with the scale. Without this, a button turned by a quarter would swing upright when
    // pressed.
    const double angle = layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
    const auto self = sharedView();
    ui::View::animate(0.2, 0,
                      ui::ViewAnimationOptions::allowUserInteraction | ui::ViewAnimationOptions::beginFromCurrentState |
                          ui::ViewAnimationOptions::curveEaseOut,
                      [self, scale, angle] {
                          self->setTransform(
                              gfx::AffineTransform::scaling(scale, scale).concatenating(gfx::AffineTransform::rotation(angle)));
                      });
}

void CameraRollButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesBegan(touches, event);
    animateScale(0.95);
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
}

void CameraRollButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesEnded(touches, event);
    // Comes before the checks, so the button returns to full size even when the finger lifts
    // outside it.
    animateScale(1);
    // Sliding off the button before lifting cancels the tap.
    if (touches.empty() || !bounds().contains(touches.front()->locationInView(this))) return;
    if (const auto owner = delegate_.lock()) owner->openCameraRoll(true, true);
}

void CameraRollButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesCancelled(touches, event);
    // A cancelled touch restores the size but does not open the camera roll.
    animateScale(1);
}
