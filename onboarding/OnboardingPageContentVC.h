#pragma once
// One quick guide: the explanation of one manual-control screen in three steps, which the
// quick-guide overlay moves through.
// - step 1: an introduction with one or two looping swipe pictures;
// - step 2: up to four captions that come in one a second, each followed by a thin orange line
//   from the caption to the control it describes;
// - step 3: a final caption with a line to the marked camera-screen button, and one or two
//   pulsing press pictures.
// Every operation acts only on the parts the page has; a page may leave out the fourth caption,
// the second swipe picture or the second press picture.

#include "onboarding/OnboardingPageLayout.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/layers/AnimationDelegate.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace foundation {
class NotificationCenter;
}
namespace layers {
class ShapeLayer;
}
namespace ui {
class ImageView;
}

class OnboardingPageContentVC : public ui::ViewController, public layers::AnimationDelegate {
public:
    OnboardingPageContentVC();
    // The page of a screen with its captions: the intro, up to four captions of step 2 (placed in
    // the main stack in order) and the final one, and a second swipe or press picture where the
    // page shows two.
    OnboardingPageContentVC(std::int64_t pageNumber, std::shared_ptr<ui::View> intro,
                            const std::vector<std::shared_ptr<ui::View>>& captions, std::shared_ptr<ui::View> finalCaption,
                            bool secondSwipe, bool secondPress);
    ~OnboardingPageContentVC() override;

    // Set by the overlay before the page shows: the phone's notch, and the marked camera-screen
    // button's frame.
    void setNotchPhone(bool isNotchPhone) { isNotchPhone_ = isNotchPhone; }
    void setBottomButton(std::optional<gfx::Rect> frame) { bottomButton_ = frame; }

    void entryAnimation();
    void exitAnimation();
    void entryAnimation2();
    void exitAnimation2();
    void entryAnimation3();
    void exitAnimation3();
    // Rebuilds every line that exists and is shown for the current frames; the page shows again.
    void redrawLines();
    // The application became active again: the lines follow the layout.
    void viewRotationEnded();
    // Going to the foreground: the page hides until the application is active.
    void applicationWillEnterForeground();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void animationDidStart(const layers::Animation&) override {}
    // Carries steps 2 and 3 forward, by the stopped animation's "id".
    void animationDidStop(const layers::Animation& animation, bool finished) override;

    // The page's layout inputs, and a line's path for the current frames.
    OnboardingPageLayout::Page layoutPage() const;
    OnboardingPageLayout::Captions captions() const;
    OnboardingPageLayout::TargetFrames targetFrames() const;

private:
    bool inWindow() const;
    std::weak_ptr<layers::AnimationDelegate> self();
    std::shared_ptr<OnboardingPageContentVC> sharedPage();
    void drawLine(OnboardingPageLayout::Line line);
    std::shared_ptr<layers::ShapeLayer>& lineLayer(OnboardingPageLayout::Line line);
    void fadeInCaption(const std::shared_ptr<ui::View>& caption, const char* id);
    void startSwipeLoops();
    void startPressPulses();
    void layOutContent();
    // The centre the observers were added to, held weakly: a page that outlives it (at the end of
    // the process) has nothing to remove.
    std::weak_ptr<foundation::NotificationCenter> center_;
    void removeObservers();
    foundation::ObserverToken activeObserver_;
    foundation::ObserverToken foregroundObserver_;

    // The screen the page explains: 0 default, 1 focus, 2 exposure, 3 ISO and duration, 4 white
    // balance.
    std::int64_t pageNumber_ = 0;
    std::shared_ptr<ui::ImageView> swipeGestureView_, swipeGestureView2_;
    std::shared_ptr<ui::ImageView> pressGestureView_, pressGestureView2_;
    // The controls the captions describe and the marked camera-screen button, in the page's
    // coordinates.
    std::optional<gfx::Rect> buttonFrame1_, buttonFrame2_, buttonFrame3_, buttonFrame4_;
    std::shared_ptr<ui::View> introStackView_;
    std::shared_ptr<ui::View> mainStackView_;
    // The captions of step 2, inside mainStackView.
    std::shared_ptr<ui::View> subStackView1_, subStackView2_, subStackView3_, subStackView4_;
    std::shared_ptr<ui::View> finalStackView_;
    // line3 belongs to the first caption, line2 to the second, line1 to the third, line4 to the
    // fourth, lineFinal to the final caption; made when first drawn.
    std::shared_ptr<layers::ShapeLayer> line1_, line2_, line3_, line4_, lineFinal_;
    // Set by the overlay.
    std::optional<gfx::Rect> bottomButton_;
    bool isNotchPhone_ = false;
    // The spacing between the captions, which a tablet's default page sets from its height.
    double mainStackSpacing_ = 16;
};
