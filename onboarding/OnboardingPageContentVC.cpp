/*
 * Plays a guide page in three steps, each with its own entry and exit: an intro with swiping
 * pictures, captions joined to targets by lines, and a final caption with pulsing pictures. The
 * views start hidden, and viewDidLayoutSubviews works out the frames that captions() and
 * targetFrames() later feed into the line routes, so layout has to run before a line is drawn.
 * Within a step, each animation starts the next, through completion blocks or through
 * animationDidStop, which reads a name stored on the animation. Completion blocks hold the page
 * weakly and do nothing once it has left its window.
 */
#include "onboarding/OnboardingPageContentVC.h"

#include "artwork/QuickGuideIllustrations.h"
#include "common/CurrentDevice.h"
#include "platform/ui/ScreenStep.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace onboarding_page_content_vc {

using Line = OnboardingPageLayout::Line;
// Key under which an animation carries its name. animationDidStop reads the name back to choose
// what follows, so a name set in one place must match the comparison there exactly.
constexpr const char* kId = "id";

// The guide's curve.
layers::MediaTimingFunction guideCurve() { return {0.75, 0, 0.25, 1}; }

// Draws into a 160 by 160 canvas at the main screen's scale. The size matches the frames
// layOutContent gives the picture views, so the bitmap is shown without stretching; change both
// together.
std::shared_ptr<ui::Image> picture(double lineWidth, void (*draw)(const gfx::Rect&, double)) {
    const double scale = ui::Screen::main()->scale();
    return ui::Image::withBitmap(gfx::renderImage({160, 160}, scale, false, [&] { draw({0, 0, 160, 160}, lineWidth); }));
}

// begin is used as given: inside a group it counts from the group's start, so a child with begin 1
// and duration 1 runs in the group's second second. The timing curve is slow at both ends and
// fastest in the middle.
std::shared_ptr<layers::BasicAnimation> basic(const std::string& keyPath, layers::AnimationValue from,
                                              layers::AnimationValue to, double begin, double duration) {
    auto animation = layers::BasicAnimation::make(keyPath);
    animation->fromValue = std::move(from);
    animation->toValue = std::move(to);
    animation->beginTime = begin;
    animation->duration = duration;
    animation->timingFunction = guideCurve();
    // Forward fill together with no removal keeps the end value on screen after the animation
    // ends. The price is that it masks later changes to the same property, which is why the entry
    // and exit methods call removeAllAnimations before reusing a layer.
    animation->fillMode = layers::FillMode::forwards;
    animation->isRemovedOnCompletion = false;
    return animation;
}

// The labels of a caption are laid out top to bottom in its width.
double layOutLabels(ui::View& caption, double width) {
    // Returns the total height without the gap after the last label. Labels 20 and 30 high get y =
    // 0 and y = 24, y ends at 58 and the result is 54. With no subviews y - 4 is negative, so the
    // clamp gives 0.
    double y = 0;
    for (const auto& sub : caption.subviews()) {
        // The unlimited height lets a label wrap to as many lines as its text needs in this width.
        const gfx::Size size = sub->sizeThatFits({width, std::numeric_limits<double>::infinity()});
        sub->setFrame({0, y, width, size.height});
        y += size.height + 4;
    }
    return std::max(0.0, y - 4);
}

}  // namespace onboarding_page_content_vc

OnboardingPageContentVC::OnboardingPageContentVC() = default;

// The order of captions matters: the first becomes subStackView1_, which starts the chain of fades
// in step 2. Entries past the fourth are ignored, and fewer than four leave the remaining slots
// unfilled, so users of the slots test for null.
OnboardingPageContentVC::OnboardingPageContentVC(std::int64_t pageNumber, std::shared_ptr<ui::View> intro,
                                                 const std::vector<std::shared_ptr<ui::View>>& captions,
                                                 std::shared_ptr<ui::View> finalCaption, bool secondSwipe, bool secondPress)
    : pageNumber_(pageNumber),
      swipeGestureView_(std::make_shared<ui::ImageView>()),
      pressGestureView_(std::make_shared<ui::ImageView>()),
      introStackView_(std::move(intro)),
      mainStackView_(std::make_shared<ui::View>()),
      finalStackView_(std::move(finalCaption)) {
    // Second pictures are made only on request. The methods below treat a null second picture as a
    // page with a single one.
    if (secondSwipe) swipeGestureView2_ = std::make_shared<ui::ImageView>();
    if (secondPress) pressGestureView2_ = std::make_shared<ui::ImageView>();
    std::shared_ptr<ui::View>* slots[] = {&subStackView1_, &subStackView2_, &subStackView3_, &subStackView4_};
    for (std::size_t i = 0; i < captions.size() && i < 4; ++i) {
        *slots[i] = captions[i];
        mainStackView_->addSubview(captions[i]);
    }
    for (const auto& picture : {swipeGestureView_, swipeGestureView2_,
        pressGestureView_, pressGestureView2_})
        if (picture) picture->setContentMode(ui::ContentMode::scaleAspectFit);
}

OnboardingPageContentVC::~OnboardingPageContentVC() { removeObservers(); }

// Clears both tokens even when the notification centre is already gone, so no stale token is left
// behind for the next registration.
void OnboardingPageContentVC::removeObservers() {
    if (const auto center = center_.lock()) {
        center->removeObserver(activeObserver_);
        center->removeObserver(foregroundObserver_);
    }
    activeObserver_ = {};
    foregroundObserver_ = {};
}

std::shared_ptr<OnboardingPageContentVC> OnboardingPageContentVC::sharedPage() {
    // The cast is unchecked and relies on sharedThis returning this very object.
    return std::static_pointer_cast<OnboardingPageContentVC>(sharedThis());
}

// The delegate is handed out weakly, so a long repeating animation does not keep the page alive
// through it.
std::weak_ptr<layers::AnimationDelegate> OnboardingPageContentVC::self() { return sharedPage(); }

// Uses viewIfLoaded so that asking the question never loads the view. Callbacks use the answer to
// stop a chain of animations on a page that has gone off screen.
bool OnboardingPageContentVC::inWindow() const {
    const auto root = viewIfLoaded();
    return root && root->window();
}

void OnboardingPageContentVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto root = view();
    // The limits on the text size belong to system version 15 and later, so the calls must stay
    // inside this check. They keep large accessibility sizes from outgrowing the fixed layout.
    if (ui::Device::current()->isSystemVersionAtLeast(15)) {
        root->setMinimumContentSizeCategory(ui::ContentSizeCategory::small);
        root->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraLarge);
    }
    // The order of this list is the stacking order: parts added later lie above earlier ones.
    // Everything stays hidden until its step's entry unhides it, and a part that already has a
    // parent is left there.
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             introStackView_, swipeGestureView_, swipeGestureView2_, pressGestureView_, pressGestureView2_, mainStackView_,
             finalStackView_}) {
        if (!part) continue;
        part->setHidden(true);
        if (!part->superview()) root->addSubview(part);
    }
    const auto bold = gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 16).value_or(gfx::Font::systemFont(16));
    const auto medium =
        gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 16).value_or(gfx::Font::systemFont(16));
    // The tags are looked up after the parts are in the view tree, otherwise labels inside
    // captions would not be found. Even tags get the bold headline style and odd tags the medium
    // subheadline style, so 10 is a heading and 11 the text under it. Tags that are missing or not
    // labels are skipped.
    for (int tag = 10; tag <= 21; ++tag) {
        const auto label = std::dynamic_pointer_cast<ui::Label>(root->viewWithTag(tag));
        if (!label) continue;
        label->setFont(tag % 2 == 0 ? bold : medium,
                       tag % 2 == 0 ? ui::TextStyle::headline : ui::TextStyle::subheadline);
        label->setAdjustsFontForContentSizeCategory(true);
    }
}

void OnboardingPageContentVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Dropping earlier observers first keeps one registration per notification, even if the page
    // appears twice without disappearing in between.
    removeObservers();
    const auto center = foundation::NotificationCenter::defaultCenter();
    center_ = center;
    // The observer blocks capture only this weak pointer, since a strong one would let the
    // notification centre keep the page alive.
    std::weak_ptr<OnboardingPageContentVC> weak = sharedPage();
    activeObserver_ = center->addObserver(ui::Application::didBecomeActiveNotification, [weak](const auto&) {
        if (const auto page = weak.lock()) page->viewRotationEnded();
    });
    foregroundObserver_ = center->addObserver(ui::Application::willEnterForegroundNotification, [weak](const auto&) {
        if (const auto page = weak.lock()) page->applicationWillEnterForeground();
    });
}

void OnboardingPageContentVC::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    removeObservers();
}

// Also runs when the application becomes active, where its redraw brings back the alpha that
// applicationWillEnterForeground set to 0.
void OnboardingPageContentVC::viewRotationEnded() { redrawLines(); }

// Hides the whole page while its lines may still follow an outdated layout. redrawLines sets the
// alpha back to 1, so the two must stay paired or the page remains invisible.
void OnboardingPageContentVC::applicationWillEnterForeground() {
    if (const auto root = viewIfLoaded()) root->setAlpha(0);
}

// ---- Layout ---------------------------------------------------------------------------------------

void OnboardingPageContentVC::layOutContent() {
    const auto bounds = view()->bounds();
    const double W = bounds.width(), H = bounds.height();
    if (introStackView_) {
        // The text keeps 32 points free at each side and never grows wider than 400: 326 at W =
        // 390, 400 at W = 768. The block is centred on 28% of the height, so with H = 800 and a
        // height of 100 it starts at y = 174.
        const double width = std::min(W - 64, 400.0);
        const double height = onboarding_page_content_vc::layOutLabels(*introStackView_, width);
        introStackView_->setFrame({(W - width) / 2, H * 0.28 - height / 2, width, height});
    }
    const auto placePair = [&](const std::shared_ptr<ui::ImageView>& first, const std::shared_ptr<ui::ImageView>& second,
                               double y) {
        // A second swipe picture counts only once it has an image, because entryAnimation gives it
        // one on page 3 alone. The second press picture counts at once, as its image is not set
        // before entryAnimation3.
        const bool both = first && second && (second->image() || second == pressGestureView2_);
        // y is the vertical centre. At W = 390 a pair stands at x = 25 and x = 205 with a gap of
        // 20 between, while a lone picture is centred at x = 115.
        if (first) first->setFrame({both ? W / 2 - 170 : W / 2 - 80, y - 80, 160, 160});
        if (second) second->setFrame({W / 2 + 10, y - 80, 160, 160});
    };
    placePair(swipeGestureView_, swipeGestureView2_, H * 0.62);
    placePair(pressGestureView_, pressGestureView2_, H * 0.62);
    // A single press picture stands aside of the final line's run towards the marked button.
    if (pressGestureView_ && !pressGestureView2_) {
        // This replaces the centred frame placePair has just set, so it must come after it. At W =
        // 390 the picture goes to x = 25 for a button in the right half, and to x = 205 for one in
        // the left half or for no button.
        const bool buttonOnTheRight = bottomButton_ && bottomButton_->midX() >= W / 2;
        pressGestureView_->setFrame({buttonOnTheRight ? W / 2 - 170 : W / 2 + 10, H * 0.62 - 80, 160, 160});
    }
    if (finalStackView_) {
        const double width = std::min(W - 64, 400.0);
        const double height = onboarding_page_content_vc::layOutLabels(*finalStackView_, width);
        finalStackView_->setFrame({(W - width) / 2, H * 0.3 - height / 2, width, height});
    }
    if (mainStackView_) {
        // The captions stand in a column clear of the lines' runs at both sides; the first caption
        // is the lowest, so that no line crosses another caption.
        const bool pad = !app::isPhone();
        // On a phone 88 points stay free at each side, so W = 390 gives 214. On larger devices at
        // least 220 stay free at each side: W = 768 gives 328, and from W = 800 the width stops at
        // 360.
        const double width = pad ? std::min(360.0, W - 440) : W - 176;
        std::vector<std::shared_ptr<ui::View>> column = {subStackView4_, subStackView3_, subStackView2_, subStackView1_};
        // The default page points up from its first caption and down from its second.
        if (pageNumber_ == 0) column = {subStackView1_, subStackView2_, subStackView3_, subStackView4_};
        double y = 0;
        const bool sideBySide = pageNumber_ == 3;
        for (const auto& caption : column) {
            if (!caption) continue;
            // On page 3 the first two captions are left out of the column and placed as a row
            // below it.
            if (sideBySide && (caption == subStackView1_ || caption == subStackView2_)) continue;
            const double height = onboarding_page_content_vc::layOutLabels(*caption, width);
            caption->setFrame({0, y, width, height});
            y += height + mainStackSpacing_;
        }
        if (sideBySide) {
            // ISO and duration: the two captions side by side, under the third.
            const double half = (width - 16) / 2;
            double rowHeight = 0;
            if (subStackView1_) rowHeight = std::max(rowHeight,
                                                     onboarding_page_content_vc::layOutLabels(*subStackView1_, half));
            if (subStackView2_) rowHeight = std::max(rowHeight,
                                                     onboarding_page_content_vc::layOutLabels(*subStackView2_, half));
            if (subStackView1_) subStackView1_->setFrame({0, y, half, rowHeight});
            if (subStackView2_) subStackView2_->setFrame({half + 16, y, half, rowHeight});
            y += rowHeight + mainStackSpacing_;
        }
        // Each caption added one spacing below itself, and the last one is taken off here. Heights
        // of 50 and 60 with a spacing of 20 bring y to 150 and the block to 130. Without captions
        // the clamp gives 0.
        const double height = std::max(0.0, y - mainStackSpacing_);
        mainStackView_->setFrame({(W - width) / 2, (H - height) / 2, width, height});
    }
}

void OnboardingPageContentVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto frames = targetFrames();
    // The spacing must be stored before layOutContent, which builds the caption column with it.
    // When no spacing is returned, the previous value stays in force.
    if (const auto spacing = OnboardingPageLayout::updateTargetFrames(layoutPage(), frames)) mainStackSpacing_ = *spacing;
    layOutContent();
    buttonFrame1_ = frames.buttonFrame1;
    buttonFrame2_ = frames.buttonFrame2;
    buttonFrame3_ = frames.buttonFrame3;
    buttonFrame4_ = frames.buttonFrame4;
    bottomButton_ = frames.bottomButton;
}

// Does not load the view: before it is loaded the page is described with a zero size.
OnboardingPageLayout::Page OnboardingPageContentVC::layoutPage() const {
    const auto root = viewIfLoaded();
    return {static_cast<int>(pageNumber_), app::isPad(), !app::isPhone(),
            isNotchPhone_, root ? root->bounds().size : gfx::Size{}};
}

OnboardingPageLayout::Captions OnboardingPageContentVC::captions() const {
    OnboardingPageLayout::Captions result;
    const auto root = viewIfLoaded();
    // Caption frames are relative to mainStackView_, while the routes are drawn in the root view,
    // so each frame is converted first. With a main stack at (88, 335), a caption at (0, 70)
    // becomes (88, 405). A missing caption gives no value, not an empty rectangle.
    const auto converted = [&](const std::shared_ptr<ui::View>& caption) -> std::optional<gfx::Rect> {
        if (!caption || !mainStackView_ || !root) return std::nullopt;
        return mainStackView_->convertRectTo(caption->frame(), root.get());
    };
    result.sub1 = converted(subStackView1_);
    result.sub2 = converted(subStackView2_);
    result.sub3 = converted(subStackView3_);
    result.sub4 = converted(subStackView4_);
    // Needs no conversion when it sits directly in the root view, which is where viewDidLoad puts
    // it unless it already has a parent.
    if (finalStackView_) result.final = finalStackView_->frame();
    return result;
}

OnboardingPageLayout::TargetFrames OnboardingPageContentVC::targetFrames() const {
    return {buttonFrame1_, buttonFrame2_, buttonFrame3_, buttonFrame4_, bottomButton_};
}

// ---- Lines ----------------------------------------------------------------------------------------

std::shared_ptr<layers::ShapeLayer>& OnboardingPageContentVC::lineLayer(onboarding_page_content_vc::Line line) {
    // The result is a reference to the member itself, so drawLine can store a newly made layer
    // through it. It may refer to a null pointer until that line has been drawn for the first
    // time. The final line leaves the switch and is returned at the end.
    switch (line) {
        case onboarding_page_content_vc::Line::line1: return line1_;
        case onboarding_page_content_vc::Line::line2: return line2_;
        case onboarding_page_content_vc::Line::line3: return line3_;
        case onboarding_page_content_vc::Line::line4: return line4_;
        case onboarding_page_content_vc::Line::lineFinal: break;
    }
    return lineFinal_;
}

// Serves first drawings and repeats alike: the layer is made once and then reused with a new path.
// The route is computed at this moment from the current frames, so the line fits the layout the
// page has now.
void OnboardingPageContentVC::drawLine(onboarding_page_content_vc::Line line) {
    const auto route = OnboardingPageLayout::route(line, layoutPage(), captions(), targetFrames());
    // A line without its caption or target is not drawn.
    if (route.empty()) return;
    auto& layer = lineLayer(line);
    if (!layer) {
        layer = layers::ShapeLayer::make();
        layer->setLineWidth(1);
        layer->setLineCap(gfx::LineCap::round);
        layer->setLineJoin(gfx::LineJoin::round);
        layer->setStrokeColor(gfx::Color::named("Orange"));
        // Without this the area enclosed by a bent route would be filled, as a shape layer fills
        // its path by default.
        layer->setFillColor(std::nullopt);
        layer->setStrokeEnd(0);
        view()->layer()->addSublayer(layer);
    }
    layer->setPath(OnboardingPageLayout::path(route));
    layer->setHidden(false);
    // Clears the shrinking animation left by an earlier exit, which would otherwise go on holding
    // strokeEnd at 0.
    layer->removeAllAnimations();
    // The layer's own value is set to the animation's end value, so half of the path stays stroked
    // even after the animation is removed. The exits start their shrinking from the same 0.5, so
    // these numbers must agree.
    layer->setStrokeEnd(0.5);
    auto grow = onboarding_page_content_vc::basic("strokeEnd", 0.0, 0.5, 0, 0.2);
    grow->delegate = self();
    grow->setValue(std::string("lineAnimation"), onboarding_page_content_vc::kId);
    layer->add(grow);
}

// Gives the visible lines new paths without animating them again. Layers never made or hidden by
// an exit are skipped, so a redraw cannot bring back the lines of a finished step.
void OnboardingPageContentVC::redrawLines() {
    for (const auto line : {onboarding_page_content_vc::Line::line1,
                            onboarding_page_content_vc::Line::line2,
                            onboarding_page_content_vc::Line::line3,
                            onboarding_page_content_vc::Line::line4,
                            onboarding_page_content_vc::Line::lineFinal}) {
        const auto& layer = lineLayer(line);
        if (!layer || layer->isHidden()) continue;
        const auto route = OnboardingPageLayout::route(line, layoutPage(), captions(), targetFrames());
        layer->setPath(OnboardingPageLayout::path(route));
    }
    if (const auto root = viewIfLoaded()) root->setAlpha(1);
}

// ---- Step 1 ---------------------------------------------------------------------------------------

void OnboardingPageContentVC::entryAnimation() {
    // Page 4 has its own picture because startSwipeLoops moves it sideways as well as up and down.
    if (swipeGestureView_)
        swipeGestureView_->setImage(onboarding_page_content_vc::picture(2,
            pageNumber_ == 4 ? drawOnboardingPage4SwipeGestureIllustration
                                                              : drawOnboardingSwipeGestureIllustration));
    // On pages other than 3 the image is cleared, so the second view shows nothing and
    // layOutContent centres the first one.
    if (swipeGestureView2_)
        swipeGestureView2_->setImage(pageNumber_ == 3 ? onboarding_page_content_vc::picture(2,
            drawOnboardingSwipeGestureIllustration) : nullptr);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{introStackView_, swipeGestureView_,
                                                                             swipeGestureView2_}) {
        if (!part) continue;
        part->setHidden(false);
        part->setAlpha(0);
    }
    // exitAnimation leaves the repeating loops on the layers, so they are removed here before the
    // pictures grow in from a tenth of their size.
    for (const auto& swipe : {swipeGestureView_, swipeGestureView2_}) {
        if (!swipe) continue;
        swipe->setTransform(gfx::AffineTransform::scaling(0.1, 0.1));
        swipe->layer()->removeAllAnimations();
    }
    std::weak_ptr<OnboardingPageContentVC> weak = sharedPage();
    const auto intro = introStackView_;
    // The intro appears first, then the pictures, then their loops, each started by the completion
    // of the one before. The loops must wait, because they animate the same transform that the
    // growing changes.
    ui::View::animate(
        0.3, [intro] { if (intro) intro->setAlpha(1); },
        [weak](bool) {
            const auto page = weak.lock();
            if (!page || !page->inWindow()) return;
            const auto a = page->swipeGestureView_, b = page->swipeGestureView2_;
            ui::View::animate(
                0.3, 0.2, 1, 0,
                ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState,
                [a, b] {
                    for (const auto& swipe : {a, b}) {
                        if (!swipe) continue;
                        swipe->setTransform(gfx::AffineTransform::identity());
                        swipe->setAlpha(1);
                    }
                },
                [weak](bool) {
                    const auto again = weak.lock();
                    if (again && again->inWindow()) again->startSwipeLoops();
                });
        });
}

void OnboardingPageContentVC::startSwipeLoops() {
    const double now = layers::currentMediaTime();
    // One pass goes up 40, down to 20 below the start and back, ending after 2.8 seconds. The rest
    // of the period is a pause: 0.7 seconds with 3.5, or 4.2 seconds with 7. start is an absolute
    // media time, while the times of the moves count from it.
    const auto loop = [this](double start, double period) {
        auto group = layers::AnimationGroup::make();
        group->animations = {onboarding_page_content_vc::basic("transform.translation.y", 0.0,
            -40.0, 0, 1),
                             onboarding_page_content_vc::basic("transform.translation.y", -40.0,
                                 20.0, 1, 1),
                             onboarding_page_content_vc::basic("transform.translation.y", 20.0, 0.0,
                                 2, 0.8)};
        group->duration = period;
        group->beginTime = start;
        group->repeatCount = 20;
        group->delegate = self();
        group->setValue(std::string("gestureAnimation"), onboarding_page_content_vc::kId);
        return group;
    };
    if (pageNumber_ == 4) {
        std::weak_ptr<OnboardingPageContentVC> weak = sharedPage();
        // The delay replaces a later beginTime, so the page and its picture have to be checked
        // again when the block runs. One pass moves vertically until 2.8, rests until 3.5, moves
        // sideways until 6.1 and rests until 8.
        ui::ScreenStep::after(0.5, [weak] {
            const auto page = weak.lock();
            if (!page || !page->inWindow() || !page->swipeGestureView_) return;
            auto group = layers::AnimationGroup::make();
            group->animations = {onboarding_page_content_vc::basic("transform.translation.y", 0.0,
                -40.0, 0, 1),
                                 onboarding_page_content_vc::basic("transform.translation.y", -40.0,
                                     20.0, 1, 1),
                                 onboarding_page_content_vc::basic("transform.translation.y", 20.0,
                                     0.0, 2, 0.8),
                                 onboarding_page_content_vc::basic("transform.translation.x", 0.0,
                                     40.0, 3.5, 0.8),
                                 onboarding_page_content_vc::basic("transform.translation.x", 40.0,
                                     -40.0, 4.3, 1),
                                 onboarding_page_content_vc::basic("transform.translation.x", -40.0,
                                     0.0, 5.3, 0.8)};
            group->duration = 8;
            group->repeatCount = 20;
            group->delegate = page->self();
            group->setValue(std::string("gestureAnimation"), onboarding_page_content_vc::kId);
            page->swipeGestureView_->layer()->add(group);
        });
        return;
    }
    if (pageNumber_ == 3) {
        // The two pictures take turns. The first moves from 0.5 to 3.3 seconds, the second from 4
        // to 6.8, and the first again from 7.5. With starts 3.5 seconds apart, half the period,
        // they never move at once.
        if (swipeGestureView_) swipeGestureView_->layer()->add(loop(now + 0.5, 7));
        if (swipeGestureView2_) swipeGestureView2_->layer()->add(loop(now + 4, 7));
        return;
    }
    if (swipeGestureView_) swipeGestureView_->layer()->add(loop(now + 0.5, 3.5));
}

void OnboardingPageContentVC::exitAnimation() {
    std::weak_ptr<OnboardingPageContentVC> weak = sharedPage();
    const auto intro = introStackView_;
    const auto a = swipeGestureView_, b = swipeGestureView2_;
    // Starting from the current state avoids a jump when the exit comes while the entry is still
    // running. The views are hidden only at the end, and only while the page is in a window.
    ui::View::animate(
        0.2, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
        [intro, a, b] {
            for (const auto& swipe : {a, b})
                if (swipe) swipe->setTransform(gfx::AffineTransform::scaling(0.1, 0.1));
            if (intro) intro->setAlpha(0);
            if (a) a->setAlpha(0);
        },
        [weak](bool) {
            const auto page = weak.lock();
            if (!page || !page->inWindow()) return;
            for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
                     page->introStackView_, page->swipeGestureView_, page->swipeGestureView2_})
                if (part) part->setHidden(true);
        });
}

// ---- Step 2 ---------------------------------------------------------------------------------------

void OnboardingPageContentVC::fadeInCaption(const std::shared_ptr<ui::View>& caption, const char* id) {
    // The layer's own opacity stays 0 throughout, and the finished fade that remains on the layer
    // is what keeps the caption visible. Removing the fade without first raising the opacity would
    // make the caption vanish.
    auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    fade->duration = 0.2;
    // The first caption starts at once, the others one second after the previous fade has ended.
    // During that wait the fill mode has no effect yet, so the opacity of 0 set by entryAnimation2
    // keeps the caption hidden.
    fade->beginTime = std::string(id) == "stack1drop" ? 0 : layers::currentMediaTime() + 1;
    fade->fillMode = layers::FillMode::forwards;
    fade->isRemovedOnCompletion = false;
    fade->delegate = self();
    fade->setValue(std::string(id), onboarding_page_content_vc::kId);
    caption->layer()->add(fade);
}

void OnboardingPageContentVC::entryAnimation2() {
    if (!mainStackView_) return;
    mainStackView_->setHidden(false);
    // All captions are made transparent before the first fade, since unhiding their parent would
    // otherwise show them together.
    for (const auto& caption : {subStackView1_, subStackView2_, subStackView3_, subStackView4_})
        if (caption) caption->layer()->setOpacity(0);
    if (subStackView1_) fadeInCaption(subStackView1_, "stack1drop");
}

void OnboardingPageContentVC::animationDidStop(const layers::Animation& animation, bool finished) {
    // An animation that is removed early reports finished as false, so the exits'
    // removeAllAnimations calls also break the chain here. Names without a branch below, such as
    // those of the line and gesture animations, end without effect.
    if (!inWindow() || !finished) return;
    const auto id = animation.value(onboarding_page_content_vc::kId).stringValue();
    if (!id) return;
    // Each finished caption draws a line and starts the next caption. Counted from
    // entryAnimation2, the fades run at 0 to 0.2, 1.2 to 1.4, 2.4 to 2.6 and 3.6 to 3.8 seconds,
    // with a line following each. A missing caption ends the chain, so the later captions and
    // their lines do not appear.
    if (*id == "stack1drop") {
        drawLine(onboarding_page_content_vc::Line::line3);
        if (subStackView2_) fadeInCaption(subStackView2_, "stack2drop");
    } else if (*id == "stack2drop") {
        drawLine(onboarding_page_content_vc::Line::line2);
        if (subStackView3_) fadeInCaption(subStackView3_, "stack3drop");
    } else if (*id == "stack3drop") {
        drawLine(onboarding_page_content_vc::Line::line1);
        if (subStackView4_) fadeInCaption(subStackView4_, "stack4drop");
    } else if (*id == "stack4drop") {
        drawLine(onboarding_page_content_vc::Line::line4);
    } else if (*id == "finalstackdrop") {
        if (finalStackView_) finalStackView_->setTransform(gfx::AffineTransform::identity());
        // Page 0 has no final line; its press pictures still appear.
        if (pageNumber_ != 0) drawLine(onboarding_page_content_vc::Line::lineFinal);
        // Size and alpha are set before the animation so that the pictures grow in from the same
        // state on every visit. Their pulses start only after that, because they animate the same
        // scale and opacity.
        for (const auto& press : {pressGestureView_, pressGestureView2_}) {
            if (!press) continue;
            press->setHidden(false);
            press->setTransform(gfx::AffineTransform::scaling(0.1, 0.1));
            press->setAlpha(0);
        }
        std::weak_ptr<OnboardingPageContentVC> weak = sharedPage();
        const auto a = pressGestureView_, b = pressGestureView2_;
        ui::View::animate(
            0.2, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
            [a, b] {
                for (const auto& press : {a, b}) {
                    if (!press) continue;
                    press->setTransform(gfx::AffineTransform::identity());
                    press->setAlpha(1);
                }
            },
            [weak](bool) {
                const auto page = weak.lock();
                if (page && page->inWindow()) page->startPressPulses();
            });
    }
}

// Takes about 0.4 seconds: the lines shrink during the first 0.2, the captions fade during the
// second. A line that was never drawn has no layer and is passed over.
void OnboardingPageContentVC::exitAnimation2() {
    for (const auto line : {onboarding_page_content_vc::Line::line3,
                            onboarding_page_content_vc::Line::line2,
                            onboarding_page_content_vc::Line::line1,
                            onboarding_page_content_vc::Line::line4}) {
        const auto& layer = lineLayer(line);
        if (!layer) continue;
        layer->setStrokeEnd(0);
        auto shrink = onboarding_page_content_vc::basic("strokeEnd", 0.5, 0.0, 0, 0.2);
        shrink->delegate = self();
        shrink->setValue(std::string("lineOffAnimation1"), onboarding_page_content_vc::kId);
        layer->add(shrink);
    }
    const std::vector<std::shared_ptr<ui::View>> captionsShown = {subStackView1_, subStackView2_, subStackView3_,
                                                                  subStackView4_};
    for (const auto& caption : captionsShown) {
        if (!caption) continue;
        // Removing the fades also stops a caption that is still waiting for its turn. The opacity
        // must go to 1 right after, because the layer's own value is still 0 and the fade-out
        // below would have nothing to fade.
        caption->layer()->removeAllAnimations();
        caption->layer()->setOpacity(1);
    }
    std::weak_ptr<OnboardingPageContentVC> weak = sharedPage();
    // The captions are captured by shared pointer and the page weakly, so the fade-out can run
    // even if the page is released in the meantime.
    ui::ScreenStep::after(0.2, [weak, captionsShown] {
        ui::View::animate(
            0.2, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
            [captionsShown] {
                for (const auto& caption : captionsShown)
                    if (caption) caption->setAlpha(0);
            },
            [weak, captionsShown](bool) {
                const auto page = weak.lock();
                if (!page || !page->inWindow()) return;
                // Ready to come back: the captions' own opacity is the fade-in's again.
                for (const auto& caption : captionsShown)
                    if (caption) caption->setAlpha(1);
                // Hiding the line layers also makes redrawLines skip them. A later drawLine
                // unhides each one it draws.
                if (page->mainStackView_) page->mainStackView_->setHidden(true);
                for (const auto line : {onboarding_page_content_vc::Line::line1,
                                        onboarding_page_content_vc::Line::line2,
                                        onboarding_page_content_vc::Line::line3,
                                        onboarding_page_content_vc::Line::line4})
                    if (const auto& layer = page->lineLayer(line)) layer->setHidden(true);
            });
    });
}

// ---- Step 3 ---------------------------------------------------------------------------------------

void OnboardingPageContentVC::entryAnimation3() {
    // This fade is what leads to the rest of the step: when it ends, animationDidStop draws the
    // final line and brings in the press pictures. Without a final caption neither of them
    // appears.
    if (finalStackView_) {
        finalStackView_->setHidden(false);
        // Undoes the alpha of 0 left by an earlier exitAnimation3. Unlike in step 2, the view's
        // own value already equals the end of the fade, so removing the fade later leaves the
        // caption visible.
        finalStackView_->setAlpha(1);
        auto fade = layers::BasicAnimation::make("opacity");
        fade->fromValue = 0.0;
        fade->toValue = 1.0;
        fade->duration = 0.2;
        fade->fillMode = layers::FillMode::forwards;
        fade->isRemovedOnCompletion = false;
        fade->delegate = self();
        fade->setValue(std::string("finalstackdrop"), onboarding_page_content_vc::kId);
        finalStackView_->layer()->add(fade);
    }
    // The images are set while the views are still hidden, ready for the moment the caption's fade
    // ends.
    for (const auto& press : {pressGestureView_, pressGestureView2_})
        if (press) press->setImage(onboarding_page_content_vc::picture(2,
            drawOnboardingPressGestureIllustration));
}

void OnboardingPageContentVC::startPressPulses() {
    const double now = layers::currentMediaTime();
    // A pulse shrinks and dims during the first 0.5 seconds, holds until 1.3 through the forward
    // fill of its parts, returns by 1.8 and rests until 3.8.
    const auto pulse = [this](double start, const char* id) {
        auto group = layers::AnimationGroup::make();
        group->animations = {onboarding_page_content_vc::basic("transform.scale", 1.0, 0.8, 0, 0.5),
                             onboarding_page_content_vc::basic("opacity", 1.0, 0.2, 0, 0.5),
                             onboarding_page_content_vc::basic("transform.scale", 0.8, 1.0, 1.3,
                                 0.5), onboarding_page_content_vc::basic("opacity", 0.2, 1.0, 1.3,
                                     0.5)};
        group->duration = 3.8;
        group->beginTime = start;
        group->repeatCount = 20;
        group->fillMode = layers::FillMode::forwards;
        group->delegate = self();
        group->setValue(std::string(id), onboarding_page_content_vc::kId);
        return group;
    };
    if (pressGestureView_) pressGestureView_->layer()->add(pulse(now + 0.5, "tapGesture1"));
    // Two seconds behind the first, so the pictures alternate: the first pulses from 0.5 to 2.3,
    // the second from 2.5 to 4.3, which is when the first begins again.
    if (pressGestureView2_) pressGestureView2_->layer()->add(pulse(now + 2.5, "tapGesture2"));
}

void OnboardingPageContentVC::exitAnimation3() {
    if (lineFinal_) {
        // As in drawLine, the layer's own value is set to the animation's end, so the line does
        // not reappear if the animation is removed.
        lineFinal_->setStrokeEnd(0);
        auto shrink = onboarding_page_content_vc::basic("strokeEnd", 0.5, 0.0, 0, 0.2);
        shrink->delegate = self();
        shrink->setValue(std::string("lineOffAnimationFinal"), onboarding_page_content_vc::kId);
        lineFinal_->add(shrink);
    }
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{finalStackView_, pressGestureView_,
                                                                             pressGestureView2_}) {
        if (!part) continue;
        // Stops the pulses, whose scale and opacity would mask the fade-out below. If the final
        // caption is still fading in, its fade ends unfinished and the press pictures are not
        // brought in.
        part->layer()->removeAllAnimations();
        part->setTransform(gfx::AffineTransform::identity());
    }
    std::weak_ptr<OnboardingPageContentVC> weak = sharedPage();
    const auto finalStack = finalStackView_;
    const auto a = pressGestureView_, b = pressGestureView2_;
    // Waits for the final line to shrink before the caption and pictures go. They are left at
    // alpha 0 and hidden; entryAnimation3 restores the caption, and the end of its fade restores
    // the pictures.
    ui::ScreenStep::after(0.2, [weak, finalStack, a, b] {
        ui::View::animate(
            0.2, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
            [finalStack, a, b] {
                for (const auto& press : {a, b}) {
                    if (!press) continue;
                    press->setTransform(gfx::AffineTransform::scaling(0.1, 0.1));
                    press->setAlpha(0);
                }
                if (finalStack) finalStack->setAlpha(0);
            },
            [weak](bool) {
                const auto page = weak.lock();
                if (!page || !page->inWindow()) return;
                for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
                         page->finalStackView_, page->pressGestureView_, page->pressGestureView2_})
                    if (part) part->setHidden(true);
                if (page->lineFinal_) page->lineFinal_->setHidden(true);
            });
    });
}
