/*
 * Builds the page controller of one quick guide from texts held in code. instantiateViewController
 * matches an identifier against the five that pageIdentifier can form for screens 0 to 4, fetches
 * that screen's texts from pageText, wraps each in a view with captionView and hands the views to
 * a new OnboardingPageContentVC. The label tags given out here are the only mark that tells one
 * text from another, so they must stay distinct within a page.
 */
#include "onboarding/OnboardingStoryboard.h"

#include "onboarding/OnboardingPageContentVC.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Color.h"
#include "platform/resources/Localization.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cstdio>
#include <vector>

namespace onboarding_storyboard {

struct Caption {
    const char* title;
    const char* text;
};

// The number of captions shapes the page: the routes in OnboardingPageLayout choose a different
// course when there is a fourth, and give no line for a caption that is absent.
struct PageText {
    Caption intro;
    std::vector<Caption> captions;  // first to fourth
    Caption final;
    bool secondPress;
};

// The texts of each page; the comment of every entry in the localisation table is
// "Quick guide text.". The captions come in the order of the controls their lines point at: the
// first at the control in the middle under the preview, the second at the auto-and-lock button,
// the third and fourth at the two buttons at the right (the ISO-and-duration page differs).
PageText pageText(int screen) {
    // The default branch serves screen 0; instantiateViewController has already turned away
    // numbers outside 0 to 4.
    switch (screen) {
        case 1:
            return {{"Focus", "Swipe up or down to move the focus from near to far."},
                    {{"Near and Far", "Jump to the closest or the farthest focus."},
                     {"Focus Mode", "Switch between auto and manual focus."},
                     {"Focus Peaking", "Outline what is sharp."},
                     {"Magnifier", "Check the focus up close."}},
                    {"Focus Button", "Tap to open this screen, tap again to leave it."},
                    false};
        case 2:
            return {{"Exposure", "Swipe up or down to make the picture brighter or darker."},
                    {{"ISO and Duration", "Set both by hand."},
                     {"Exposure Lock", "Keep the exposure as it is."},
                     {"Clipping", "Show what turns pure white or black."},
                     {"Histogram", "See the spread of light and dark."}},
                    {"Quick Settings", "Tap for file formats, shooting modes and more."},
                    true};
        // This page has three captions, and its final caption names the exposure button, the same
        // one that the overlay marks for screen 3.
        case 3:
            return {{"ISO and Duration", "Swipe the left side for ISO and the right side for the shutter duration."},
                    {{"ISO", "Lower for less noise."},
                     {"Duration", "Longer for more light."},
                     {"Exposure Offset", "How far you are from the metered exposure."}},
                    {"Exposure Button", "Tap to open this screen, tap again to leave it."},
                    false};
        case 4:
            return {{"White Balance", "Swipe up or down for warmth, left or right for tint."},
                    {{"Presets", "Daylight, cloudy, shade and more."},
                     {"White Balance Lock", "Keep the colours as they are."},
                     {"Gray Card", "Measure white from a gray card."},
                     {"Histogram", "See the spread of each colour."}},
                    {"White Balance Button", "Tap to open this screen, tap again to leave it."},
                    false};
        default:
            return {{"Quick Guides", "A short tour of each screen the first time you open it."},
                    {{"Quick Settings", "Swipe down from the top for quick settings."},
                     {"Camera Controls", "Everything else waits below the preview."}},
                    {"Quick Settings", "Tap to open them at any time."},
                    true};
    }
}

// A caption: a bold title (even tag) over a line of text (odd tag), both centred.
std::shared_ptr<ui::View> captionView(const Caption& caption, int titleTag) {
    auto view = std::make_shared<ui::View>();
    // Makes one label of the pair. The English text itself goes into the lookup, so rewording a
    // text above also changes what is looked up in the localisation table.
    const auto line = [](const char* text, int tag, gfx::Color colour) {
        auto label = ui::Label::make();
        label->setText(resources::localizedString(text, "Quick guide text."));
        label->setTag(tag);
        // Zero lifts the limit on lines, so a long translation wraps instead of being cut off.
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        label->setTextAlignment(ui::TextAlignment::center);
        label->setTextColor(colour);
        return label;
    };
    view->addSubview(line(caption.title, titleTag, gfx::Color::white()));
    view->addSubview(line(caption.text, titleTag + 1, gfx::Color::fromWhite(1, 0.7)));
    return view;
}

}  // namespace onboarding_storyboard

std::string OnboardingStoryboard::pageIdentifier(long long screenNumber) {
    // The longest long long takes 20 characters with its sign, so 24 leaves room for the closing
    // zero. Screen 3 gives "Page03ViewController" and 12 would give "Page12ViewController".
    char number[24];
    std::snprintf(number, sizeof number, "%02lld", screenNumber);
    return std::string("Page") + number + "ViewController";
}

std::shared_ptr<OnboardingPageContentVC> OnboardingStoryboard::instantiateViewController(std::string_view identifier) {
    int screen = -1;
    // Comparing whole identifiers, rather than reading digits out of the name, rejects near misses
    // such as "Page1ViewController".
    for (int candidate = 0; candidate <= 4; ++candidate)
        if (identifier == pageIdentifier(candidate)) screen = candidate;
    if (screen < 0) {
        foundation::logMessage(foundation::LogLevel::Warning,
                               "The Onboarding resource has no page \"" + std::string(identifier) + "\"");
        return nullptr;
    }
    const onboarding_storyboard::PageText text = onboarding_storyboard::pageText(screen);
    std::vector<std::shared_ptr<ui::View>> captions;
    // Tags run in pairs from 10: the captions take 10 and 11, 12 and 13, 14 and 15, 16 and 17. The
    // limit of four matters, since a fifth would get 18, the intro's title tag.
    for (std::size_t i = 0; i < text.captions.size() && i < 4; ++i)
        captions.push_back(onboarding_storyboard::captionView(text.captions[i],
            10 + 2 * static_cast<int>(i)));
    // The intro takes tags 18 and 19 and the final caption 20 and 21. Only screen 3 asks for a
    // second swipe picture, as its intro speaks of a left and a right side; the second press
    // picture comes from the texts.
    auto page = std::make_shared<OnboardingPageContentVC>(screen,
                                                          onboarding_storyboard::captionView(text.intro, 18), captions,
                                                          onboarding_storyboard::captionView(text.final, 20), screen == 3, text.secondPress);
    return page;
}
