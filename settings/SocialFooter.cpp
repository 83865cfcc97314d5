/*
 * Builds and lays out a table footer of four social buttons over a hashtag label, and opens a
 * network's page on a tap. The button number set during setup ties it together: a tap finds the
 * tapped button, and its number picks the address. Building is split from construction, so a
 * footer made without the factory has null subviews, and its layout would dereference them.
 */
#include "settings/SocialFooter.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ImpactFeedbackGenerator.h"

const char* socialPageAddress(int buttonNumber) {
    switch (buttonNumber) {
        case 1: return "fb://profile/orvelacamera";
        case 2: return "https://www.instagram.com/orvelacamera";
        case 3: return "https://twitter.com/orvelacamera";
        case 4: return "https://www.youtube.com/@orvelacamera";
        default: return nullptr;
    }
}

// Setup runs after make_shared because it needs a shared pointer to this view, which cannot be had
// inside the constructor.
std::shared_ptr<SocialFooter> SocialFooter::make() {
    auto footer = std::make_shared<SocialFooter>();
    footer->setUp();
    return footer;
}

void SocialFooter::setUp() {
    hashTagLabel_ = ui::Label::make();
    hashTagLabel_->setText("#Orvela");
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular", 16).value_or(gfx::Font::systemFont(16));
    hashTagLabel_->setFont(ui::FontMetrics(ui::TextStyle::body).scaledFont(font));
    hashTagLabel_->setTextAlignment(ui::TextAlignment::center);
    hashTagLabel_->setTextColor(gfx::Color::secondaryLabel());
    const auto orange = gfx::Color::named("Orange");
    auto button = [](int number, std::optional<gfx::Color> tint) {
        auto b = std::make_shared<SettingsFooterButton>();
        b->setButtonNumber(number);
        b->setTintColor(tint);
        b->setPointerInteractionEnabled(true);
        return b;
    };
    facebookButton_ = button(1, orange);
    instagramButton_ = button(2, gfx::Color::named("Tint"));
    twitterButton_ = button(3, orange);
    youtubeButton_ = button(4, orange);
    const auto content = contentView();
    // The handlers hold the footer weakly: the footer owns the buttons and they own the handlers,
    // so a strong capture would be a cycle that keeps it alive.
    std::weak_ptr<SocialFooter> weak = std::static_pointer_cast<SocialFooter>(sharedView());
    for (const auto& each : {instagramButton_, twitterButton_, facebookButton_, youtubeButton_}) {
        content->addSubview(each);
        each->addTarget([weak](ui::Control& sender) {
            if (const auto self = weak.lock()) self->socialButtonPressed(sender);
        }, ui::ControlEvent::touchUpInside);
    }
    content->addSubview(hashTagLabel_);
}

void SocialFooter::layoutSubviews() {
    ui::TableViewHeaderFooterView::layoutSubviews();
    const auto b = contentView()->bounds();
    const double cx = b.size.width / 2;
    const double cy = b.size.height / 2;
    // At the declared height of 88, cy is 44, so the buttons span 4 to 52 and the label is centred
    // at 60.
    const double top = cy - 40;
    // Each gap is 16 points. At width 390, cx is 195 and the left edges are Facebook 75, Instagram
    // 139, Twitter 203 and YouTube 267.
    instagramButton_->setFrame({cx - 8 - 48, top, 48, 48});
    twitterButton_->setFrame({cx + 8, top, 48, 48});
    facebookButton_->setFrame({cx - 8 - 48 - 16 - 48, top, 48, 48});
    youtubeButton_->setFrame({cx + 8 + 48 + 16, top, 48, 48});
    const auto size = hashTagLabel_->intrinsicContentSize();
    hashTagLabel_->setFrame({cx - size.width / 2, cy + 16 - size.height / 2, size.width, size.height});
}

void SocialFooter::socialButtonPressed(ui::Control& sender) {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    sender.setHighlighted(false);
    for (const auto& each : {facebookButton_, instagramButton_, twitterButton_, youtubeButton_}) {
        if (each.get() != &sender) continue;
        // A number without an address, or an address that does not parse, opens nothing, though
        // the haptic call has already been made.
        if (const auto address = socialPageAddress(each->buttonNumber()))
            if (const auto url = foundation::URL::parse(address)) ui::Application::shared()->open(*url);
        return;
    }
}
